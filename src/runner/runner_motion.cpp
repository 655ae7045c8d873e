/*
 * Turns driver steps into motion: each step changes one speed value and hands it to the path
 * follower, which does the actual moving. An accelerating step also starts the moving animation,
 * and a coasting step that finds no speed left goes to the stop handling. The Stopped flag ties
 * the two sides together, so an on-foot trigger fires on a change and not on each step. A carried
 * pick-up takes over the start animation and, except for shoes, the stop. The follower must be
 * taken before the first step, which uses it without a check.
 */
#include "runner/runner_motion.hpp"

#include "core/game_config.hpp"
#include "feedback/pool_manager.hpp"
#include "platform/scene/time.hpp"

void RunnerMotion::ModifiersReferences::Reflect(ls::FieldTable<ModifiersReferences>& t) {
    t.Field("Skateboard", &ModifiersReferences::Skateboard)
        .Field("Bicycle", &ModifiersReferences::Bicycle)
        .Field("shoe", &ModifiersReferences::shoe);
}

void RunnerMotion::Reflect(ls::FieldTable<RunnerMotion>& t) {
    t.Field("Max_Speed", &RunnerMotion::Max_Speed)
        .Field("AccelerationRate", &RunnerMotion::AccelerationRate)
        .Field("DecellerationRate", &RunnerMotion::DecellerationRate)
        .Field("Stopped", &RunnerMotion::Stopped)
        .Field("Injured", &RunnerMotion::Injured)
        .Field("PathSpline", &RunnerMotion::PathSpline)
        .Field("ModifierReferences", &RunnerMotion::ModifierReferences);
}

// ---- speed --------------------------------------------------------------------------------------

void RunnerMotion::Run(bool i_AnimateRun) {
    // At the limit the whole step is skipped, animation included, and Run never lowers a speed
    // that is above a reduced Max_Speed. With a limit of 10, a rate of 20 and a 0.02 s step, 9.9
    // grows to 10.3 and stays there.
    if (!(speed < Max_Speed)) return;
    // No clamp: the last step may overshoot Max_Speed by one step, then growth stops.
    speed += AccelerationRate * GetWorld().Time().DeltaTime;
    PathFollower->SetFollowSpeed(speed);
    if (i_AnimateRun && Animator) {
        DetermineRunType();
        if (m_rival) ls::Log::Debug("calling determine type");
    }
}

void RunnerMotion::DetermineRunType() {
    // With a pick-up the on-foot triggers are skipped and Stopped is left for the pick-up's own
    // Move to handle.
    if (Ride() != RideKind::None) {
        // The pick-up decides the animation.
        if (MoveRide()) ls::Log::Debug("Inside interface !=null case");
        return;
    }
    // Run gets here on each accelerating step; without this test the trigger would be fired again
    // every time.
    if (!Stopped) return;
    if (Injured) {
        Animator->SetTrigger("injuredrun");
    } else {
        Animator->SetTrigger("run");
        if (m_rival) ls::Log::Debug("Run called");
    }
    Stopped = false;
}

void RunnerMotion::DecreaseSpeedGradually() {
    if (speed > 0) {
        // The follower reads a negative speed as 0, so the last step stops the runner.
        speed -= DecellerationRate * GetWorld().Time().DeltaTime;
        // From 0.1 with a step of 0.3 the speed becomes -0.2, and the next call goes to Stop. The
        // speed is not reset to 0, so the next Run starts from that small negative value.
        PathFollower->SetFollowSpeed(speed);
    } else {
        Stop();
    }
}

void RunnerMotion::Stop() {
    walktime = 0;
    if (!Animator) return;
    switch (Ride()) {
    case RideKind::shoe:
        if (!Stopped) {
            Animator->SetTrigger("empty");
            Animator->SetTrigger("idle");
            Stopped = true;
        }
        break;
    case RideKind::SkateBoard:
    case RideKind::Bicycle:
        // Called on every coasting step at rest, since Stopped is not tested here as it is for the
        // other kinds.
        StopRide();
        break;
    case RideKind::None:
        if (!Stopped) {
            Stopped = true;
            Animator->SetTrigger(Injured ? "injuredidle" : "idle");
        }
        break;
    }
}

const BrindleSDK::ModifierProperties& RunnerMotion::OnFootSpeeds() const {
    // The member pointer picks the record, so the player and the rivals share this code with
    // different speeds.
    return BrindleSDK::GameConfig::Instance()->Gameplay.*m_onFoot;
}

// Changes the limit and the acceleration only; the current speed and DecellerationRate stay as
// they are.
void RunnerMotion::TakeOnFootSpeeds() {
    const BrindleSDK::ModifierProperties& onFoot = OnFootSpeeds();
    Max_Speed = onFoot.MaxSpeed;
    AccelerationRate = onFoot.AccelearationRate;
}

void RunnerMotion::Heal() {
    // Taking a pick-up has ended the injury already.
    if (Ride() != RideKind::None) return;
    TakeOnFootSpeeds();
    // Must be false before the next step picks a trigger. A moving runner has Stopped false, so
    // the flip below makes the next accelerating Run fire "run"; for a standing one the next Stop
    // fires "idle".
    Injured = false;
    // The next step re-fires the animation in its uninjured form.
    Stopped = !Stopped;
    // Only the player's runner shows its recovery.
    if (!m_rival) ShowChangePuff();
}

// ---- path ---------------------------------------------------------------------------------------

void RunnerMotion::TakePathFollower() {
    PathFollower = GetComponent<ls::PathFollower>();
    // Leaves before subscribing, so a later call can still do it once a follower exists.
    if (!PathFollower) return;
    if (!m_EndReachedSubscribed) {
        PathFollower->OnEndReached.Subscribe<&RunnerMotion::OnEndReached>(this);
        m_EndReachedSubscribed = true;
    }
    // A path already set on the follower wins over PathSpline.
    if (!PathFollower->GetPath() && PathSpline) PathFollower->SetPath(PathSpline.Get());
}

// ---- ride models --------------------------------------------------------------------------------

ls::GameObject& RunnerMotion::Shoe(size_t index) const {
    const auto& shoes = ModifierReferences.shoe;
    // Too few authored shoes are reported with the runner's name instead of reading past the end
    // of the list.
    if (index >= shoes.size())
        throw ls::MissingReference(ls::Str(GetType().Name, " '", GetName(),
                                           "': ModifierReferences.shoe needs two entries, has ",
                                           shoes.size()));
    return *shoes[index];
}

void RunnerMotion::ShowRideModel(RideKind kind, bool active) {
    switch (kind) {
    case RideKind::SkateBoard:
        ModifierReferences.Skateboard->SetActive(active);
        break;
    case RideKind::Bicycle:
        // Rivals may be authored without a bicycle model; they still ride at bicycle speed.
        if (m_rival && !ModifierReferences.Bicycle) return;
        ModifierReferences.Bicycle->SetActive(active);
        break;
    case RideKind::shoe:
        Shoe(0).SetActive(active);
        Shoe(1).SetActive(active);
        break;
    case RideKind::None:
        break;
    }
}

void RunnerMotion::HideRideModels() {
    ShowRideModel(RideKind::SkateBoard, false);
    ShowRideModel(RideKind::Bicycle, false);
    // Reads the pick-up still carried, so the shoes are hidden only when this is called before the
    // pick-up is cleared.
    if (Ride() != RideKind::shoe) return;
    // Checks each entry itself, because ShowRideModel throws when fewer than two shoes are
    // authored.
    for (size_t i = 0; i < 2; ++i)
        if (i < ModifierReferences.shoe.size() && ModifierReferences.shoe[i])
            ModifierReferences.shoe[i]->SetActive(false);
}

void RunnerMotion::DropShoes() {
    ShowRideModel(RideKind::shoe, false);
    Animator->SetTrigger("empty");
}

void RunnerMotion::ShowChangePuff() {
    PoolManager::Instance()->PoolItem(
        ePoolType::ChangePuff, GetTransform().GetPosition() + glm::vec3(0, 1, 0), nullptr, nullptr);
}
