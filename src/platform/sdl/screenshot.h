#pragma once
/// Writes a renderer's whole output to a PNG file: after drawing, before presenting. Written
/// beside its name and renamed over it, so a reader never sees half a picture. Cost: a read-back
/// and a PNG encode; for tests and tools.

#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace engine {

// Returns false with `error` set to one line when the pixels cannot be read or the file
// cannot be written.
bool WriteScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine
