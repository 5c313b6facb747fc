// PromotionObserver: records what the promotion layer posts ("CorvaneEvent_close" and the
// settings of "CorvaneEvent_set") from the moment it is created until it goes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "publisher/CorvaneEvent.h"

struct PromotionObserver {
    struct Setting {
        std::string key;
        std::string value;
        int number;
        // Lets gtest compare whole vectors of settings with EXPECT_EQ, order included.
        bool operator==(const Setting& other) const {
            return key == other.key && value == other.value && number == other.number;
        }
    };

    PromotionObserver() {
        auto& notifications = engine::NotificationCenter::shared();
        notifications.addObserver(this, &PromotionObserver::onClose,
                                  Corvane::CorvaneEvent::kCloseNotification);
        notifications.addObserver(this, &PromotionObserver::onSet, Corvane::CorvaneEvent::kSetNotification);
    }
    // The centre was given this object's address, so the registration must end before the object
    // does.
    ~PromotionObserver() { engine::NotificationCenter::shared().removeAllObservers(this); }
    // A copy would have an address of its own that was never registered, and would record nothing.
    PromotionObserver(const PromotionObserver&) = delete;
    PromotionObserver& operator=(const PromotionObserver&) = delete;

    void onClose(engine::Ref*) { ++closes; }
    void onSet(engine::Ref* object) {
        auto* set = dynamic_cast<Corvane::CorvaneEvent::Settings*>(object);
        // On a foreign object ASSERT returns from this void function, so the null pointer is not
        // used below.
        ASSERT_TRUE(set);
        // Stores the fields in a record of its own, so tests can compare them after the
        // notification is over.
        settings.push_back({set->key, set->value, set->number});
    }

    int closes = 0;
    std::vector<Setting> settings;
};

// Makes a failed comparison print readable settings, for example "music=off (30)".
inline void PrintTo(const PromotionObserver::Setting& setting, std::ostream* out) {
    *out << setting.key << "=" << setting.value << " (" << setting.number << ")";
}
