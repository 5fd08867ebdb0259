// A folder that the graph may leave out.
#pragma once
