#pragma once
// Notifiations: the two local notifications. Every start cancels what is pending, thanks a
// first-time player ten seconds in, and schedules one reminder 30 hours ahead, so a reminder
// is shown only to a player who has not come back since.

#include <string>
#include <vector>

#include "platform/scene/component.hpp"

class Notifiations : public ls::Component {
    LS_OBJECT(Notifiations, ls::Component, "Notifiations")
public:
    std::vector<std::string> msgs; // reminder texts, one drawn at random; must not be empty

    void createchannel();
    void sendNotification();
    void retention_reminder();

    void Start() override;

    static void Reflect(ls::FieldTable<Notifiations>& t) { t.Field("msgs", &Notifiations::msgs); }
};
