"""The twenty streets of Last Seat, one entry a level; scripts/make_levels turns each into
content/levels/level_NN.json. Edit a level here, run scripts/make_levels, and commit both.

A street runs along +z from z = -40; the player starts at z = 0 on one footpath (x = +7 on the
right, -7 on the left) and the bus stops on the right. Junctions are counted from 0 here, in
street order (the file's junction_1 or crossing_1 is junction 0); the comments count from 1.
The fields of a Level:

  number        the level's place in GameConfig's list (the file is level_NN.json)
  comment       what the level is about, shown to nobody but the next person tuning it
  street        the street from its start, one letter a piece: "B" a block of houses (20 units,
                its look from `style`), "J" a junction (14 units) where a side road crosses,
                "R" or "L" a corner (20 units along the road's middle) where the street turns
                right or left and goes on along x. Everything is laid out as if the street ran
                straight on, and what lies past the corner is turned about its middle (z + 10):
                every z in this table is counted along the street, round the corner. A runner on
                the corner's inner footpath saves about 14 units there and one on the outer
                footpath runs 14 more; the writer times the cars and lights past the corner for
                that. A street turns once at most; a corner needs a block on each side of it;
                pick-ups keep 5 units and runners' starts and footpath changes 8 units clear of it.
  style         which four blocks take turns along the street: low, uptown, shops or park
  bus           z of the bus stop; the door is 1.5 further on
  seats         free seats on the bus
  rivals        how many rivals race the player (up to 6)
  start         the player's footpath at the start: "right" or "left"; a runner still on the
                left crosses to the right 31 units before the bus
  rivals_ahead  how far up the street the rivals start, already on their way; a start about
                the first junction moves to 14 short of it or 20 past its start
  diagonal      junctions that everyone crosses diagonally, to the other footpath
  switch_before junctions before which the player alone crosses the street, mid-block where no
                car drives, to the other footpath; the rivals keep to theirs, so the lights (on
                the rivals' corner) hold the rivals and not the player
  rival_lights  (shortest, longest) change time a Lit(RIVALS) light may get
  junctions     one entry per "J", in order along the street:
                  Lit(change, east=Lane(...), west=Lane(...))  a junction with a pedestrian
                    light at the rivals' corner. `change` is the light's change time in
                    seconds, or RIVALS: the time in `rival_lights` (tried in steps of 0.1 s)
                    that gives the rival with the least time left in the phase it reaches the
                    light's kerb in the most, so no pack walks into the cars a turning light
                    lets go.
                  Unlit(Platoon(...))  a side road with no light, crossed on the zebras
                A lane left out (east=None, the default) has no cars.
  pickups       Pickup(kind, z) on the player's path, or Pickup(kind, z, rival=N) on rival N's;
                kind is "shoe", "skate" or "bike"

  Lane(speed, lead, off)  a traffic_<speed> lane: twelve cars 12 units apart, car_1 reaching the
                player's zebra `lead` seconds after a runner holding from a tap at 0.4 s does
                (negative: before); `off` lists the cars switched off, to open gaps
  Platoon(lane, speed, lead, cars, gap)  the trap of an unlit junction: `cars` cars `gap` units
                apart on the "east" or "west" lane, moving from the level's load, whose first car
                reaches the player's zebra `lead` seconds after a runner holding from 0.55 s (as
                the rivals set off) gets there, half a second later where the player has just
                crossed the street.
                It comes just behind the rivals, so a player who holds through is knocked down
                and one who lets it pass goes on; `lead` gives way where it would meet a rival:
                the platoon reaches the rivals' zebra only after the last of them has crossed,
                or has passed it before the first comes.
"""

from dataclasses import dataclass, field

RIVALS = "rivals"  # a light timed for the rivals, see rival_lights


@dataclass(frozen=True)
class Lane:
    speed: int
    lead: float
    off: list = field(default_factory=list)


@dataclass(frozen=True)
class Platoon:
    lane: str
    speed: int
    lead: float
    cars: int
    gap: float


@dataclass(frozen=True)
class Lit:
    change: object  # seconds, or RIVALS
    east: Lane = None
    west: Lane = None


@dataclass(frozen=True)
class Unlit:
    platoon: Platoon


@dataclass(frozen=True)
class Pickup:
    kind: str
    z: float
    rival: int = 0  # 0: on the player's path


@dataclass(frozen=True)
class Level:
    number: int
    comment: str
    street: str
    style: str
    bus: float
    seats: int
    rivals: int
    junctions: list
    start: str = "right"
    rivals_ahead: float = 0
    diagonal: list = field(default_factory=list)
    switch_before: list = field(default_factory=list)
    rival_lights: tuple = (5.0, 7.5)
    pickups: list = field(default_factory=list)


LEVELS = [
    Level(
        1,
        ("First street: one quiet junction. Hold to run, pick up the shoes, and you reach the bus "
         "before the rivals."),
        street="BBBBBJBBBBBB", style="low", bus=150, seats=3, rivals=3,
        junctions=[
            Lit(4,
                east=Lane(speed=8, lead=-1, off=[2, 3, 5, 6, 8, 9, 11, 12]),
                west=Lane(speed=8, lead=1.5, off=[2, 3, 5, 6, 8, 9, 11, 12])),
        ],
        pickups=[Pickup("shoe", z=22)],
    ),
    Level(
        2,
        "Along the park: two junctions with light traffic and a skateboard on the way.",
        street="BBBBJBBBJBBBBB", style="park", bus=190, seats=3, rivals=3,
        junctions=[
            Lit(4,
                east=Lane(speed=8, lead=-2, off=[3, 5, 7, 9, 11]),
                west=Lane(speed=8, lead=0.8, off=[3, 5, 7, 9, 11])),
            Lit(5,
                east=Lane(speed=10, lead=-3, off=[3, 5, 7, 9, 11]),
                west=Lane(speed=10, lead=-1, off=[3, 5, 7, 9, 11])),
        ],
        pickups=[Pickup("skate", z=70)],
    ),
    Level(
        3,
        "A shopping street: busier junctions, and a rival may take the shoes before you.",
        street="BBBBJBBBBJBBBBB", style="shops", bus=210, seats=3, rivals=4,
        junctions=[
            Lit(4,
                east=Lane(speed=10, lead=-3, off=[3, 6, 9, 12]),
                west=Lane(speed=10, lead=-2, off=[3, 6, 9, 12])),
            Lit(3,
                east=Lane(speed=10, lead=-4, off=[3, 6, 9, 12]),
                west=Lane(speed=10, lead=-2.5, off=[3, 6, 9, 12])),
        ],
        pickups=[Pickup("shoe", z=30, rival=2)],
    ),
    Level(
        4,
        "Uptown, starting on the left: cross the junction diagonally to the right footpath.",
        street="BBBBJBBBJBBBJBBBBB", style="uptown", bus=250, seats=2, rivals=4,
        start="left", diagonal=[1],
        junctions=[
            Lit(4,
                east=Lane(speed=10, lead=-3, off=[3, 6, 9, 12]),
                west=Lane(speed=10, lead=-2, off=[3, 6, 9, 12])),
            Lit(5,
                east=Lane(speed=10, lead=-3, off=[4, 8, 12]),
                west=Lane(speed=10, lead=-4, off=[4, 8, 12])),
            Lit(4,
                east=Lane(speed=12, lead=-3, off=[3, 6, 9, 12]),
                west=Lane(speed=12, lead=-2, off=[3, 6, 9, 12])),
        ],
    ),
    Level(
        5,
        ("A low street: you cross to the left footpath before junction 1, where a stream of cars "
         "comes just behind the rivals: let it pass. 2 lights then hold the rivals, not you, and "
         "1 seat waits."),
        street="BBBBJBBBJBBBJBBBBB", style="low", bus=250, seats=1, rivals=4,
        rivals_ahead=10, switch_before=[0],
        junctions=[
            Unlit(Platoon("east", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        6,
        ("Along the park: you cross to the left footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 2 lights then hold the rivals, not you, "
         "and 2 seats wait."),
        street="BBBJBBBBJBBBJBBBBB", style="park", bus=250, seats=2, rivals=5,
        switch_before=[0], rival_lights=(3.5, 5),
        junctions=[
            Unlit(Platoon("east", speed=12, lead=-0.5, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=12, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("skate", z=60, rival=1)],
    ),
    Level(
        7,
        ("A shopping street: you cross to the right footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 2 lights then hold the rivals, not you, "
         "and 1 seat waits."),
        street="BBBBJBBBJBBBBJBBBB", style="shops", bus=260, seats=1, rivals=4,
        start="left", rivals_ahead=10, switch_before=[0], rival_lights=(2.5, 3.5),
        junctions=[
            Unlit(Platoon("west", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, east=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, east=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("shoe", z=150)],
    ),
    Level(
        8,
        ("Uptown: you cross to the left footpath before junction 1, where a stream of cars comes "
         "just behind the rivals: let it pass. 1 light then hold the rivals, not you, and 2 seats "
         "wait. The street turns left between junctions 1 and 2."),
        street="BBBBBJBBLBJBBBB", style="uptown", bus=200, seats=2, rivals=3,
        switch_before=[0], rival_lights=(5.5, 5.5),
        junctions=[
            Unlit(Platoon("east", speed=14, lead=-0.1, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=14, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        9,
        ("A low street: you cross to the left footpath before junction 2, where a stream of cars "
         "comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, and "
         "1 seat waits. The rivals have a head start."),
        street="BBBBJBBBJBBBJBBBJBBBBB", style="low", bus=320, seats=1, rivals=6,
        rivals_ahead=60, switch_before=[1], rival_lights=(6, 7.5),
        junctions=[
            Lit(RIVALS,
                east=Lane(speed=10, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12]),
                west=Lane(speed=10, lead=-2.5, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Unlit(Platoon("east", speed=10, lead=-0.5, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=8, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("bike", z=240)],
    ),
    Level(
        10,
        ("Along the park: you cross to the left footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 2 lights then hold the rivals, not you, "
         "and 1 seat waits. The rivals have a head start. The street turns right between "
         "junctions 2 and 3."),
        street="BBBBJBBBBJBRBJBBBBB", style="park", bus=280, seats=1, rivals=5,
        rivals_ahead=26, switch_before=[0], rival_lights=(6, 7.5),
        junctions=[
            Unlit(Platoon("east", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("skate", z=160)],
    ),
    Level(
        11,
        ("A shopping street: you cross to the left footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, "
         "and 1 seat waits."),
        street="BBBBJBBBJBBBJBBBBJBBBB", style="shops", bus=330, seats=1, rivals=5,
        rivals_ahead=10, switch_before=[0], rival_lights=(6, 7.5),
        junctions=[
            Unlit(Platoon("east", speed=8, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=8, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=8, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        12,
        ("Uptown: you cross to the left footpath before junction 1, where a stream of cars comes "
         "just behind the rivals: let it pass. 2 lights then hold the rivals, not you, and 1 seat "
         "waits."),
        street="BBBBJBBBJBBBBJBBBB", style="uptown", bus=260, seats=1, rivals=4,
        switch_before=[0],
        junctions=[
            Unlit(Platoon("east", speed=12, lead=-0.1, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        13,
        ("A low street: you cross to the left footpath before junction 1, where a stream of cars "
         "comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, and "
         "2 seats wait."),
        street="BBBBJBBBJBBBBJBBBJBBBBB", style="low", bus=340, seats=2, rivals=6,
        rivals_ahead=26, switch_before=[0], rival_lights=(2, 3),
        junctions=[
            Unlit(Platoon("east", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=12, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("shoe", z=160), Pickup("skate", z=100, rival=1)],
    ),
    Level(
        14,
        ("Along the park: you cross to the left footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 1 light then hold the rivals, not you, "
         "and 1 seat waits."),
        street="BBBBBBJBBBBBBJBBBBBB", style="park", bus=300, seats=1, rivals=2,
        switch_before=[0],
        junctions=[
            Unlit(Platoon("east", speed=14, lead=-0.2, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=14, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        15,
        ("A shopping street: you cross to the right footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, "
         "and 1 seat waits."),
        street="BBBBJBBBJBBBJBBBBJBBBBB", style="shops", bus=360, seats=1, rivals=5,
        start="left", rivals_ahead=10, switch_before=[0], rival_lights=(6, 7.5),
        junctions=[
            Unlit(Platoon("west", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, east=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, east=Lane(speed=12, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, east=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        16,
        ("Uptown: you cross to the left footpath before junction 1, where a stream of cars comes "
         "just behind the rivals: let it pass. 2 lights then hold the rivals, not you, and 2 "
         "seats wait."),
        street="BBBBJBBBBJBBBJBBBBBB", style="uptown", bus=300, seats=2, rivals=4,
        switch_before=[0], rival_lights=(3.5, 5),
        junctions=[
            Unlit(Platoon("east", speed=12, lead=-0.1, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=12, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("bike", z=60, rival=2)],
    ),
    Level(
        17,
        ("A low street: you cross to the left footpath before junction 1, where a stream of cars "
         "comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, and "
         "1 seat waits. The street turns right between junctions 2 and 3."),
        street="BBBBJBBBJBRBBJBBBJBBBBBB", style="low", bus=380, seats=1, rivals=6,
        rivals_ahead=10, switch_before=[0], rival_lights=(2.5, 3.5),
        junctions=[
            Unlit(Platoon("east", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=12, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
    ),
    Level(
        18,
        ("Along the park: you cross to the left footpath before junction 2, where a stream of "
         "cars comes just behind the rivals: let it pass. 2 lights then hold the rivals, not you, "
         "and 1 seat waits."),
        street="BBBBJBBBBJBBBBJBBBBB", style="park", bus=300, seats=1, rivals=3,
        rivals_ahead=18, switch_before=[1],
        junctions=[
            Lit(RIVALS,
                east=Lane(speed=12, lead=-3, off=[2, 4, 6, 8, 10, 12]),
                west=Lane(speed=12, lead=-2.5, off=[2, 4, 6, 8, 10, 12])),
            Unlit(Platoon("west", speed=12, lead=-0.5, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=14, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
        ],
    ),
    Level(
        19,
        ("A shopping street: you cross to the left footpath before junction 1, where a stream of "
         "cars comes just behind the rivals: let it pass. 3 lights then hold the rivals, not you, "
         "and 2 seats wait. The street turns right between junctions 2 and 3."),
        street="BBBBJBBBJBRBBJBBBJBBBBBBB", style="shops", bus=390, seats=2, rivals=5,
        switch_before=[0],
        junctions=[
            Unlit(Platoon("east", speed=10, lead=-0.3, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=8, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=8, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
        ],
    ),
    Level(
        20,
        ("Uptown: you cross to the left footpath before junction 1, where a stream of cars comes "
         "just behind the rivals: let it pass. 3 lights then hold the rivals, not you, and 2 "
         "seats wait. The rivals have a head start."),
        street="BBBBJBBBJBBBBJBBBJBBBBBBB", style="uptown", bus=400, seats=2, rivals=6,
        rivals_ahead=26, switch_before=[0],
        junctions=[
            Unlit(Platoon("east", speed=12, lead=-0.6, cars=5, gap=7)),
            Lit(RIVALS, west=Lane(speed=12, lead=-3, off=[2, 4, 6, 8, 10, 12])),
            Lit(RIVALS, west=Lane(speed=14, lead=-3, off=[2, 3, 5, 6, 8, 9, 11, 12])),
            Lit(RIVALS, west=Lane(speed=10, lead=-3, off=[2, 4, 6, 8, 10, 12])),
        ],
        pickups=[Pickup("shoe", z=160), Pickup("skate", z=90, rival=1),
                 Pickup("bike", z=220, rival=3)],
    ),
]
