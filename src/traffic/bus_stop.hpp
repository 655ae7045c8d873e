#pragma once
// BusStop: marks the stop's trigger volume; it has no behaviour of its own.

#include "platform/scene/component.hpp"

class BusStop : public ls::Component {
    LS_OBJECT(BusStop, ls::Component, "BusStop")
};
