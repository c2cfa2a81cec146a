#pragma once
// Object liveness. Scene objects and components die at the end of a frame;
// everything that may outlive them holds a Ref, which reads false afterwards.
#include <memory>

namespace Engine {

struct LifeToken {
    bool Alive = true;
};

class Object {
public:
    Object() : _token(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _token->Alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return _token; }
    bool IsAlive() const { return _token->Alive; }

protected:
    void MarkDead() { _token->Alive = false; }

private:
    std::shared_ptr<LifeToken> _token;
};

}  // namespace Engine
