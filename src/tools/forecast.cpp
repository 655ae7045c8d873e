#include "tools/forecast.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_config.hpp"
#include "core/level.hpp"
#include "platform/path/path.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/input_controller.hpp"
#include "runner/player_runner.hpp"
#include "traffic/cars.hpp"
#include "traffic/traffic_lights_manager.hpp"

namespace lstools {

namespace {

glm::vec2 Ground(glm::vec3 v) {
    return {v.x, v.z};
}

glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback = {0.0f, 1.0f}) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y);
    return n > 1e-6f ? v / n : fallback;
}

glm::vec2 Side(glm::vec2 forward) {
    return {forward.y, -forward.x};
}

// The runner's capsule radius: the runner template's.
constexpr float kRunnerRadius = 0.4f;
// Frames per second of the game, for the runner's speed model.
constexpr double kFrame = 1.0 / 60.0;

} // namespace

// ---- geometry -----------------------------------------------------------------------------------

bool CircleTouchesBox(glm::vec2 centre, float radius, const GroundBox& box) {
    const glm::vec2 d = centre - box.Centre;
    const glm::vec2 side = Side(box.Forward);
    const float x = std::clamp(glm::dot(d, side), -box.Half.x, box.Half.x);
    const float y = std::clamp(glm::dot(d, box.Forward), -box.Half.y, box.Half.y);
    const glm::vec2 nearest = box.Centre + side * x + box.Forward * y;
    const glm::vec2 gap = centre - nearest;
    return glm::dot(gap, gap) <= radius * radius;
}

bool BoxesTouch(const GroundBox& a, const GroundBox& b) {
    // Separating axes: the two axes of each box.
    const glm::vec2 axes[4] = {a.Forward, Side(a.Forward), b.Forward, Side(b.Forward)};
    const glm::vec2 d = b.Centre - a.Centre;
    for (const glm::vec2& axis : axes) {
        const float ra = a.Half.y * std::abs(glm::dot(a.Forward, axis)) +
                         a.Half.x * std::abs(glm::dot(Side(a.Forward), axis));
        const float rb = b.Half.y * std::abs(glm::dot(b.Forward, axis)) +
                         b.Half.x * std::abs(glm::dot(Side(b.Forward), axis));
        if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

bool SegmentTouchesCircle(glm::vec2 origin, glm::vec2 direction, float length, glm::vec2 centre,
                          float radius) {
    const glm::vec2 d = centre - origin;
    if (glm::dot(d, d) <= radius * radius) return false;
    const float along = std::clamp(glm::dot(d, direction), 0.0f, length);
    const glm::vec2 gap = d - direction * along;
    return glm::dot(gap, gap) <= radius * radius;
}

// ---- path tables --------------------------------------------------------------------------------

void PathTable::Build(const ls::Path& path) {
    m_length = path.Length();
    const size_t n = size_t(m_length / kSpacing) + 2;
    m_points.clear();
    m_points.reserve(n);
    int hint = 0;
    for (size_t i = 0; i < n; ++i) {
        const double arc = std::min(m_length, double(i) * kSpacing);
        m_points.push_back(Ground(path.EvaluatePosition(path.PercentAt(arc, hint))));
    }
}

glm::vec2 PathTable::Position(double arc) const {
    if (m_points.size() < 2) return m_points.empty() ? glm::vec2(0.0f) : m_points[0];
    const double at = std::clamp(arc, 0.0, m_length) / kSpacing;
    const size_t i = std::min(size_t(at), m_points.size() - 2);
    const float f = float(std::min(1.0, at - double(i)));
    return m_points[i] + (m_points[i + 1] - m_points[i]) * f;
}

glm::vec2 PathTable::Direction(double arc) const {
    if (m_points.size() < 2) return {0.0f, 1.0f};
    const double at = std::clamp(arc, 0.0, m_length) / kSpacing;
    size_t i = std::min(size_t(at), m_points.size() - 2);
    // The last sample may sit on the one before it (the end falls on the spacing).
    if (i > 0 && m_points[i + 1] == m_points[i]) --i;
    return Unit(m_points[i + 1] - m_points[i]);
}

const PathTable& TrafficForecast::TableFor(const ls::Path& path) {
    auto [it, added] = m_tables.try_emplace(&path);
    if (added) it->second.Build(path);
    return it->second;
}

// ---- lights -------------------------------------------------------------------------------------

bool TrafficForecast::LightInfo::CarsGoAt(double time) const {
    // Red (for people) lets the cars through; the light flips at every switch.
    const bool redNow = State == int(TrafficLIghtsManager::LighState::red);
    if (time < NextSwitch || Period <= 0) return redNow;
    const long flips = 1 + long((time - NextSwitch) / Period);
    return (flips % 2 == 0) == redNow;
}

double TrafficForecast::LightInfo::NextRedAfter(double time) const {
    if (CarsGoAt(time)) return time;
    if (Period <= 0) return 1e9;
    if (time < NextSwitch) return NextSwitch;
    const long flips = 1 + long((time - NextSwitch) / Period);
    return NextSwitch + double(flips) * Period;
}

// ---- observing ----------------------------------------------------------------------------------

void TrafficForecast::Reset() {
    m_level = nullptr;
    m_runnerFollower = nullptr;
    m_runnerPath = nullptr;
    m_tables.clear();
    m_lights.clear();
    m_cars.clear();
    m_carRefs.clear();
    m_spans.clear();
    m_tracked = false;
    m_near = 0;
}

bool TrafficForecast::Observe(ls::World& world) {
    m_now = world.Time().Now;
    m_tracked = false;
    PlayerV2* runner = PlayerV2::Instance.Get();
    Level* level = Level::Instance.Get();
    if (!runner || !level || !runner->PathFollower) return false;
    if (!m_level || m_level.Get() != level || runner->PathFollower.Get() != m_runnerFollower) {
        Reset();
        m_level = level;
        m_runnerFollower = runner->PathFollower.Get();
        for (TrafficLIghtsManager* light : world.FindAllActive<TrafficLIghtsManager>()) {
            LightInfo info;
            info.Light = light;
            info.Period = light->LightChangeTime;
            info.State = int(light->GetState());
            // A light's timer starts with the light: seen starting, its switches are known;
            // else it is guessed to have started about now.
            info.NextSwitch = m_now + info.Period;
            info.Position = Ground(light->GetTransform().GetPosition());
            for (ls::BoxCollider* box : light->GetGameObject().GetComponents<ls::BoxCollider>()) {
                const ls::Transform& t = light->GetTransform();
                GroundBox volume;
                volume.Centre = Ground(t.TransformPoint(box->Center));
                volume.Forward = Unit(Ground(t.Forward()));
                volume.Half = glm::vec2(box->Size.x, box->Size.z) * 0.5f;
                info.Volumes.push_back(volume);
            }
            m_lights.push_back(std::move(info));
        }
        // Cars come with the level and stay: found once, not every frame.
        for (Cars* car : world.FindAllActive<Cars>())
            m_carRefs.emplace_back(car);
    }
    for (LightInfo& light : m_lights) {
        if (!light.Light->HasStarted()) {
            // Its start, and so its timer, is still to come.
            light.NextSwitch = 1e18;
            continue;
        }
        // Started in the frame just played: the first switch is a period on.
        if (light.NextSwitch > 1e17) light.NextSwitch = m_now + light.Period;
        const int state = int(light.Light->GetState());
        if (state != light.State) {
            light.State = state;
            light.NextSwitch = m_now + light.Period;
        }
    }

    ls::PathFollower& follower = *runner->PathFollower;
    const ls::Path* path = follower.GetPath();
    if (!path) return false;
    m_runnerPath = &TableFor(*path);
    m_runner.Arc = follower.GetDistance();
    m_runner.Speed = runner->CurrentSpeed();
    m_runner.MaxSpeed = runner->Max_Speed;
    m_runner.Acceleration = runner->AccelerationRate;
    m_runner.Deceleration = runner->DecellerationRate;
    InputController* input = InputController::Instance.Get();
    m_runner.NoRunFor = input && !input->CanMove ? 0.5 : 0.0;
    if (const BrindleSDK::GameConfig* config = BrindleSDK::GameConfig::Instance().Get()) {
        const auto& play = config->Gameplay;
        const double onFoot = play.Human.MaxSpeed;
        m_runner.HealTime = play.HealingTime;
        if (runner->PlayerEquipedModifer != PlayerV2::PlayerModifier::None)
            // The ride is gone for the rest of the way; a few seconds of it are what count here.
            m_runner.HitCost = std::max(0.0, double(runner->Max_Speed) - onFoot) * kHorizon;
        else
            m_runner.HitCost =
                double(play.HealingTime) * (onFoot - play.InjuredHuman.MaxSpeed) + 0.5 * onFoot;
    }
    m_runnerOffset =
        Ground(runner->GetTransform().GetPosition()) - m_runnerPath->Position(m_runner.Arc);
    ReadCars();
    return true;
}

void TrafficForecast::ReadCars() {
    m_cars.clear();
    for (const ls::Ref<Cars>& ref : m_carRefs) {
        Cars* car = ref.Get();
        if (!car || !car->IsActiveAndEnabled()) continue;
        ls::PathFollower* follower = car->GetComponent<ls::PathFollower>();
        const ls::Path* path = follower ? follower->GetPath() : nullptr;
        if (!path) continue;
        CarInfo info;
        info.Car = car;
        info.Follower = follower;
        info.Lane = &TableFor(*path);
        info.Arc = follower->GetDistance();
        info.Speed = car->CruiseSpeed() > 0 ? car->CruiseSpeed() : follower->GetFollowSpeed();
        info.Held = !follower->IsFollowing();
        info.Moving = follower->IsFollowing() && follower->GetFollowSpeed() > 0;
        info.Offset = Ground(car->GetTransform().GetPosition()) - info.Lane->Position(info.Arc);
        if (const ls::BoxCollider* box = car->GetComponent<ls::BoxCollider>())
            info.BoxHalf = glm::vec2(box->Size.x, box->Size.z) * 0.5f;
        info.RayLength = Cars::LookAheadDistance;
        if (info.Held)
            for (const LightInfo& light : m_lights)
                for (const auto& held : light.Light->StoppedVehicles)
                    if (held.Get() == follower) info.HolderAt = &light;
        m_cars.push_back(std::move(info));
    }
}

GroundBox TrafficForecast::CarBox(const CarInfo& car, double arc) const {
    GroundBox box;
    box.Centre = car.Lane->Position(arc) + car.Offset;
    box.Forward = car.Lane->Direction(arc);
    box.Half = car.BoxHalf;
    return box;
}

glm::vec2 TrafficForecast::RunnerAt(double arc) const {
    return m_runnerPath ? m_runnerPath->Position(arc) + m_runnerOffset : glm::vec2(0.0f);
}

// ---- the cars' forecast -------------------------------------------------------------------------

size_t TrafficForecast::NearbyCars() {
    if (!m_tracked) TrackCars();
    return m_near;
}

void TrafficForecast::TrackCars() {
    m_tracked = true;
    m_near = 0;
    m_order.clear();
    m_active.clear();
    m_trackedTo = 0;
    if (!m_runnerPath) return;
    // Where the runner could be within the horizon: from here to as far as it could run.
    const double reach = std::max(m_runner.MaxSpeed, m_runner.Speed) * kHorizon + 2;
    const glm::vec2 here = RunnerAt(m_runner.Arc);
    const glm::vec2 there = RunnerAt(m_runner.Arc + reach);
    const glm::vec2 mid = (here + there) * 0.5f;
    const float spread = 0.5f * glm::length(there - here) + float(reach) * 0.25f + 4;
    for (CarInfo& car : m_cars) {
        const glm::vec2 at = car.Lane->Position(car.Arc) + car.Offset;
        const float drive = car.Speed * float(kHorizon) + car.BoxHalf.y + 2;
        car.Near = glm::length(at - mid) <= spread + drive;
        if (car.Near) ++m_near;
    }
    if (m_near == 0) return;

    // Cars queue behind the next car ahead on the same lane.
    std::vector<size_t>& order = m_order;
    order.clear();
    for (size_t i = 0; i < m_cars.size(); ++i)
        if (m_cars[i].Near) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (m_cars[a].Lane != m_cars[b].Lane) return m_cars[a].Lane < m_cars[b].Lane;
        if (m_cars[a].Arc != m_cars[b].Arc) return m_cars[a].Arc > m_cars[b].Arc; // front first
        return a < b;
    });
    std::vector<int>& leader = m_leader;
    leader.assign(m_cars.size(), -1);
    for (size_t k = 1; k < order.size(); ++k)
        if (m_cars[order[k]].Lane == m_cars[order[k - 1]].Lane)
            leader[order[k]] = int(order[k - 1]);

    for (size_t i : order) {
        CarInfo& car = m_cars[i];
        car.Track.assign(kSteps + 1, car.Arc);
        car.Boxes.resize(kSteps + 1);
        car.Boxes[0] = CarBox(car, car.Arc);
        car.HeldUntil = car.Held ? (car.HolderAt ? car.HolderAt->NextRedAfter(m_now) : 1e9) : 0;
    }
    // Where on its lane each car is inside a light's volume, and whether it is now.
    m_spansOf.assign(m_cars.size(), nullptr);
    m_firstSpan.assign(m_cars.size(), 0);
    size_t spanCount = 0;
    for (size_t i : order) {
        m_spansOf[i] = &SpansFor(m_cars[i]);
        m_firstSpan[i] = spanCount;
        spanCount += m_spansOf[i]->size();
    }
    m_inside.assign(spanCount, 0);
    for (size_t i : order)
        for (size_t k = 0; k < m_spansOf[i]->size(); ++k)
            m_inside[m_firstSpan[i] + k] = (*m_spansOf[i])[k].Holds(m_cars[i].Arc);
    m_heldNow.assign(m_cars.size(), 0);
    for (size_t i : order)
        m_heldNow[i] = m_cars[i].Held;
    // Where the runner could be: the cars a plan tests are those that come near it.
    m_lo = m_hi = here;
    for (double d = 0; d <= reach + 1; d += 1.0) {
        const glm::vec2 p = RunnerAt(m_runner.Arc + d);
        m_lo = glm::min(m_lo, p);
        m_hi = glm::max(m_hi, p);
    }
    m_tested.assign(m_cars.size(), 0);
    m_trackedTo = 0;
}

void TrafficForecast::TrackTo(int steps) {
    steps = std::min(steps, kSteps);
    if (steps <= m_trackedTo) return;
    const std::vector<size_t>& order = m_order;
    const std::vector<int>& leader = m_leader;
    for (int s = m_trackedTo + 1; s <= steps; ++s) {
        const double t = m_now + s * kStep;
        for (size_t i : order) {
            CarInfo& car = m_cars[i];
            double arc = car.Track[s - 1];
            if (m_heldNow[i] && t >= car.HeldUntil) m_heldNow[i] = false;
            bool blocked = m_heldNow[i];
            if (!blocked && leader[i] >= 0) {
                // Its ray reaches RayLength from its centre; the leader's box starts half a
                // length behind the leader's centre.
                const CarInfo& front = m_cars[size_t(leader[i])];
                blocked = front.Track[s - 1] - arc - front.BoxHalf.y < car.RayLength;
            }
            if (!blocked) arc = std::min(car.Lane->Length(), arc + car.Speed * kStep);
            car.Track[s] = arc;
            // The box, once: every plan foreseen this frame reads it.
            car.Boxes[s] = arc == car.Track[s - 1] ? car.Boxes[s - 1] : CarBox(car, arc);
            // A light showing green for people holds a car that drives into one of its volumes.
            const auto& spans = *m_spansOf[i];
            for (size_t k = 0; k < spans.size(); ++k) {
                const LaneSpan& span = spans[k];
                const bool in = span.Holds(arc);
                char& inside = m_inside[m_firstSpan[i] + k];
                const bool entered = in && !inside;
                inside = in;
                const LightInfo& light = m_lights[span.Light];
                if (entered && !m_heldNow[i] && !light.CarsGoAt(t)) {
                    m_heldNow[i] = true;
                    car.HeldUntil = light.NextRedAfter(t);
                }
            }
        }
    }
    // The cars a plan has to test up to here: those whose way comes near where the runner could
    // be, and those queueing behind them. The others drive their forecast whatever it does.
    m_active.clear();
    for (size_t i : order) {
        const CarInfo& car = m_cars[i];
        const float pad = kRunnerRadius + 1.0f + car.BoxHalf.x + car.BoxHalf.y + car.RayLength;
        bool close = m_tested[i] || (leader[i] >= 0 && m_tested[size_t(leader[i])]);
        for (int k = m_trackedTo; !close && k <= steps; ++k) {
            const glm::vec2 c = car.Boxes[size_t(k)].Centre;
            close = c.x >= m_lo.x - pad && c.x <= m_hi.x + pad && c.y >= m_lo.y - pad &&
                    c.y <= m_hi.y + pad;
        }
        m_tested[i] = close;
        if (close) m_active.push_back(i);
    }
    m_trackedTo = steps;
}

const std::vector<TrafficForecast::LaneSpan>& TrafficForecast::SpansFor(const CarInfo& car) {
    auto [it, added] = m_spans.try_emplace(car.Lane);
    if (!added) return it->second;
    // Walk the lane once: each stretch where a car's box would touch one of a light's volumes.
    const double step = 0.25;
    for (size_t l = 0; l < m_lights.size(); ++l) {
        const float reach = glm::length(car.BoxHalf) + 0.5f;
        bool in = false;
        double from = 0;
        for (double arc = 0; arc <= car.Lane->Length() + step; arc += step) {
            const double at = std::min(arc, car.Lane->Length());
            const GroundBox box = CarBox(car, at);
            bool touches = false;
            for (const GroundBox& v : m_lights[l].Volumes)
                touches =
                    touches || (glm::length(box.Centre - v.Centre) <= reach + glm::length(v.Half) &&
                                BoxesTouch(box, v));
            if (touches && !in) from = at;
            if (!touches && in) it->second.push_back({l, from, at});
            in = touches;
        }
        if (in) it->second.push_back({l, from, car.Lane->Length()});
    }
    return it->second;
}

// ---- the runner's forecast ----------------------------------------------------------------------

TrafficForecast::Outlook TrafficForecast::Foresee(const Plan& plan, float margin, int steps) {
    if (!m_tracked) TrackCars();
    steps = std::min(steps, kSteps);
    TrackTo(steps);
    Outlook out;
    RunnerState r = m_runner;
    const float radius = kRunnerRadius + margin;
    // Where each car is along its own forecast: it stays put while the runner stands in its
    // look-ahead ray, or the car ahead of it was held up so.
    std::vector<int> index(m_cars.size(), 0);
    const int substeps = int(kStep / kFrame + 0.5);
    for (int s = 1; s <= steps && !out.Hit; ++s) {
        for (int k = 0; k < substeps; ++k) {
            const double t = (s - 1) * kStep + k * kFrame;
            const bool run = plan.Held(t) && t >= r.NoRunFor;
            if (run) {
                if (r.Speed < r.MaxSpeed) r.Speed += r.Acceleration * kFrame;
            } else if (r.Speed > 0) {
                r.Speed -= r.Deceleration * kFrame;
            }
            r.Arc += std::max(0.0, r.Speed) * kFrame;
        }
        const glm::vec2 p = RunnerAt(r.Arc);
        for (size_t i : m_active) {
            const CarInfo& car = m_cars[i];
            const int at = index[i];
            const double arc = car.Track[size_t(at)];
            // A car standing in its own forecast (held by a light, queueing) moves on with it.
            bool stays = false;
            if (m_leader[i] >= 0) {
                // A car ahead that is never tested keeps to its forecast (a step on by now).
                const size_t l = size_t(m_leader[i]);
                const CarInfo& front = m_cars[l];
                const size_t frontAt = m_tested[l] ? size_t(index[l]) : size_t(std::min(s, kSteps));
                stays = front.Track[frontAt] - arc - front.BoxHalf.y < car.RayLength;
            }
            // Far from the car, its box and its ray: nothing more to test.
            const GroundBox& box = car.Boxes[size_t(at)];
            const float reach = radius + car.BoxHalf.x + car.BoxHalf.y + car.RayLength;
            const glm::vec2 gap = p - box.Centre;
            if (glm::dot(gap, gap) <= reach * reach) {
                if (CircleTouchesBox(p, radius, box)) {
                    out.Hit = s;
                    break;
                }
                stays = stays || SegmentTouchesCircle(box.Centre, box.Forward, car.RayLength, p,
                                                      kRunnerRadius);
            }
            if (!stays && at < steps) index[i] = at + 1;
        }
    }
    out.Progress = r.Arc;
    out.Speed = r.Speed;
    return out;
}

double TrafficForecast::Reach(const Plan& plan) const {
    RunnerState r = m_runner;
    const int frames = int(kHorizon / kFrame + 0.5);
    for (int k = 0; k < frames; ++k) {
        const double t = k * kFrame;
        if (plan.Held(t) && t >= r.NoRunFor) {
            if (r.Speed < r.MaxSpeed) r.Speed += r.Acceleration * kFrame;
        } else if (r.Speed > 0) {
            r.Speed -= r.Deceleration * kFrame;
        }
        r.Arc += std::max(0.0, r.Speed) * kFrame;
    }
    return r.Arc;
}

// ---- plain readings for simple players ----------------------------------------------------------

std::vector<TrafficForecast::LightAhead> TrafficForecast::LightsAhead(double within) const {
    std::vector<LightAhead> out;
    if (!m_runnerPath) return out;
    for (const LightInfo& light : m_lights) {
        // Where the way passes closest to the light or its volumes, on a coarse walk from a
        // little behind the runner (a light just passed is behind it, not ahead).
        double best = 0, bestGap = 1e18;
        for (double d = -3; d <= within; d += 0.5) {
            const glm::vec2 p = RunnerAt(m_runner.Arc + d);
            double gap = glm::dot(p - light.Position, p - light.Position);
            for (const GroundBox& v : light.Volumes)
                gap = std::min(gap, double(glm::dot(p - v.Centre, p - v.Centre)));
            if (gap < bestGap) {
                bestGap = gap;
                best = d;
            }
        }
        // Only the crossing the way goes over: another junction's light is far off.
        if (bestGap > 12.0 * 12.0 || best < -1) continue;
        out.push_back({best, light.CarsGoAt(m_now), light.NextSwitch - m_now, light.Position});
    }
    return out;
}

std::vector<TrafficForecast::MovingCar> TrafficForecast::MovingCarsNear(glm::vec2 point,
                                                                        float radius) const {
    std::vector<MovingCar> out;
    for (const CarInfo& car : m_cars) {
        if (!car.Moving) continue;
        const glm::vec2 at = car.Lane->Position(car.Arc) + car.Offset;
        if (glm::length(at - point) > radius) continue;
        out.push_back({at, car.Lane->Direction(car.Arc) * car.Speed});
    }
    return out;
}

} // namespace lstools
