// ShaderPrograms: the game's own shader programs, compiled from asset files into the program
// cache: "grayscale" (the paused board) and "gradient" (the tutorial's veil), each with its
// CPU counterpart for the software renderer.
#pragma once

constexpr const char* kGrayscaleProgram = "grayscale";
constexpr const char* kGradientProgram = "gradient";

// For each program: reads "<name>.vsh" and "<name>.fsh" with the standard attributes bound, links
// and caches it under its name, replacing an older one. A pair that cannot be read, compiled or
// linked is logged and left out of the cache. True when every program is in.
bool compileGameShaderPrograms();
