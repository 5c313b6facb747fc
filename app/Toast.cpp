/*
 * Shows a message as a label from MessageLine and runs a timed sequence that takes it away again.
 * shareNoteKey() picks the text key for a share's outcome; its empty key makes show() stop early.
 */
#include "app/Toast.h"

#include "app/MessageLine.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/gfx/LabelTTF.h"

namespace {

const engine::Color3B kColour{0, 43, 69};

}  // namespace

void Toast::show(engine::Node* parent, const std::string& key, engine::Vec2 at) {
    // Under anything opened over the screen afterwards.
    engine::LabelTTF* label = MessageLine::show(parent, kTag, 0, key, at, kColour);
    if (!label) return;
    // The steps run in turn: 2.5 s in full view, 0.5 s fading, then removal, so the label is gone
    // after about 3 s.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kShownFor),
                                              engine::FadeOut::create(kFadeFor),
                                              engine::RemoveSelf::create()));
}

std::string Toast::shareNoteKey(Corvane::ShareOutcome outcome) {
    switch (outcome) {
        case Corvane::ShareOutcome::Copied:
            return "share_copied";
        case Corvane::ShareOutcome::Unavailable:
            return "share_unavailable";
        case Corvane::ShareOutcome::ByHost:
            break;
    }
    return "";
}
