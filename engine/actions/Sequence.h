// Sequence: plays its parts one after another. An instant part runs when it is reached; a step
// that covers several parts finishes each of them in order within that step, and none is skipped.
// When a part stops the node's actions (a call-back, RemoveSelf), the parts after it do not run.
#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Sequence : public ActionGroup {
public:
    // Sequence::create({a, b, c}) or Sequence::create(a, b, c); nullptr when a part is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
    template <typename... Parts>
    static Sequence* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    bool init(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    void playTo(float time) override;

private:
    // Moves on to part `index`, which begins where the one before it ended.
    void enter(size_t index, float begin);

    size_t current_ = 0;                // the first part not yet finished
    FiniteTimeAction* part_ = nullptr;  // that part; none past the end
    bool currentStarted_ = false;
    float begin_ = 0;  // when the current part begins and ends, in seconds from the start
    float end_ = 0;
};

}  // namespace engine
