#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"

namespace Engine {

Sequence::Sequence(const std::shared_ptr<Detail::SequenceCore>& core)
    : Tween(std::weak_ptr<Detail::TweenCore>(core)) {}

std::shared_ptr<Detail::SequenceCore> Sequence::LockSequence() const {
    return std::static_pointer_cast<Detail::SequenceCore>(Lock());
}

Sequence Sequence::Append(const Tween& tween) const {
    auto sequence = LockSequence();
    if (auto added = tween.Lock(); sequence && added) {
        sequence->Append(std::move(added));
    }
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    auto sequence = LockSequence();
    if (auto added = tween.Lock(); sequence && added) {
        sequence->Join(std::move(added));
    }
    return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    auto sequence = LockSequence();
    if (auto added = tween.Lock(); sequence && added) {
        sequence->Insert(time, std::move(added));
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto sequence = LockSequence()) {
        sequence->AppendInterval(seconds);
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (auto sequence = LockSequence()) {
        sequence->AppendCallback(std::move(callback));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback) const {
    if (auto sequence = LockSequence()) {
        sequence->InsertCallback(time, std::move(callback));
    }
    return *this;
}

}  // namespace Engine
