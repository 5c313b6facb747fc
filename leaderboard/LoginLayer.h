// LoginLayer: the popup a player who is not yet registered on the leaderboard sees: a name to
// register under, OK, and the social-network log-in. OK registers the player with this solve's
// time; once the service has accepted it, the leaderboard popup takes this popup's place.
#pragma once

#include <string>

#include "gameplay/PopupBaseLayer.h"

namespace engine {
class EditBox;
}

class LoginLayer : public PopupBaseLayer {
public:
    static constexpr int kNameBoxTag = 1007;
    static constexpr float kNameBoxWidth = 355;
    static constexpr float kNameBoxHeight = 53;
    static constexpr int kNameBoxTouchPriority = -200;

    static LoginLayer* create();
    ~LoginLayer() override;
    bool init() override;
    using PopupBaseLayer::init;
    const char* className() const override { return "LoginLayer"; }

    // ---- buttons ----
    void onBack(engine::Ref* sender);
    // Stores the typed name and submits this solve's time under it, or says why the name will
    // not do; ignored while a submission is under way.
    void onLogin(engine::Ref* sender);
    void onFacebook(engine::Ref* sender);

    // ---- answers ----
    // Accepted: the leaderboard popup replaces this one. Otherwise the popup stays and says why.
    void onSubmitComplete(engine::Ref* response);

    void onEnter() override;
    void onExit() override;

    engine::EditBox* getNameBox() const;

private:
    // The localized text of `key` on the message line ("" clears it).
    void showMessage(const std::string& key);

    bool submitting_ = false;
};
