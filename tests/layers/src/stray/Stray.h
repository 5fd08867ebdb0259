// A folder that the order may leave out.
#pragma once
