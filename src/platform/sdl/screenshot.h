#pragma once
// Writes what an SDL renderer has painted (its whole output, letterbox included) to a PNG file.
// Call after painting and before presenting: a presented picture is no longer readable.
//
// The file is written beside its final name and then renamed over it, so a reader never sees
// half a picture. Cost: one read-back of the output and a PNG encode (tens of milliseconds for
// a phone-sized window); meant for tests and tools, not for every frame.

#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace engine {

// Returns false with `error` set to one line when the pixels cannot be read or the file
// cannot be written.
bool WriteScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine
