#pragma once
// The anim module: Animator holds the parameters a figure's presentation
// writes (float, int, bool; by name or by id) and runs a procedural pose over
// them every update. Disabling the component freezes the figure where it is.
//
// Parameters are created by their first write and read as 0 / false until
// then; reading never creates one. A parameter keeps one value whatever the
// type it is read as: an int reads as a float, a non-zero value as true, a
// float as an int truncated towards zero.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/IAnimatorPose.h"
#include "engine/scene/Component.h"

namespace Engine {

class Animator : public Component {
public:
    // Stable across runs and platforms (32-bit FNV-1a), so ids can be kept in
    // constants and saved data.
    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool GetBool(int id) const;

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    bool HasParameter(int id) const { return Find(id) != nullptr; }

    // Owned by the animator; null removes it.
    void SetPose(std::unique_ptr<IAnimatorPose> pose) { _pose = std::move(pose); }
    IAnimatorPose* Pose() const { return _pose.get(); }

protected:
    void Update() override;

private:
    struct Parameter {
        int Id;
        float Float;
        int Integer;
    };

    const Parameter* Find(int id) const;
    Parameter& FindOrAdd(int id);

    std::vector<Parameter> _parameters;  // a figure has a handful: a linear search wins
    std::unique_ptr<IAnimatorPose> _pose;
};

}  // namespace Engine
