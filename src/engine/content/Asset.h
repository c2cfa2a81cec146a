#pragma once

namespace Engine {

// Base of configuration assets loaded from content: one JSON file each,
// owned by the AssetDatabase and never changed at run time. Live objects
// point at them.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;
};

}  // namespace Engine
