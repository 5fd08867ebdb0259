// The audio side of the engine in one include: clips, sources, the mixer and its clock, and the
// synthesis toolkit that makes the game's clips.
#pragma once

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Envelope.h"
#include "engine/Synth.h"
