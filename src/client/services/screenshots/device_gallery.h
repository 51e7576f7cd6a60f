#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/core/text.h"

// The device's picture gallery: here a folder, the setting "gallery" (by default "Gallery" in the data folder), with
// one folder for each album. A picture never replaces another: a name that is taken gets " (2)", " (3)" ...
namespace Engine::DeviceGallery {

std::string Folder();
// On a worker. The callback hears, in a later frame, whether it was kept, and where. An album or file name that would
// lead out of the gallery is refused.
void SaveImageToGallery(Runtime::Bytes png, const std::string& albumName, const std::string& fileName,
                        Runtime::Callback<void(bool, std::string)> callback);

}  // namespace Engine::DeviceGallery
