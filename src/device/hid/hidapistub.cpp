// Built without hidapi: no real instrument can be reached.
#include "device/hid/hidapiplatform.h"

namespace olva {

std::unique_ptr<SystemHidPlatform> CreateSystemHidPlatform() { return nullptr; }

}  // namespace olva
