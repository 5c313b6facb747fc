// Spawn: plays its parts together, all starting at once; it lasts as long as its longest part.
#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Spawn : public ActionGroup {
public:
    // Spawn::create({a, b}) or Spawn::create(a, b); nullptr when a part is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    template <typename... Parts>
    static Spawn* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    bool init(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    Spawn* clone() const override;
    // Shorter parts wait before playing backwards, so that every part still ends together.
    Spawn* reverse() const override;

protected:
    void playTo(float time) override;

private:
    std::vector<bool> finished_;
};

}  // namespace engine
