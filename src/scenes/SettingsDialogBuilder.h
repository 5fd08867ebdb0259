// The settings dialog's scene data: the volumes, vibration, fast animations, the advert choice
// and Done, in a box on `canvas` over `backdrop`.
#pragma once

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::shell {
class DialogBackdrop;
class SettingsDialog;
}  // namespace kolbrisk::shell

namespace kolbrisk::scenes {

shell::SettingsDialog& BuildSettingsDialog(engine::Node& canvas, shell::DialogBackdrop& backdrop,
                                           float showSeconds);

}  // namespace kolbrisk::scenes
