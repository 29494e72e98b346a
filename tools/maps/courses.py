"""The course layouts: the one table to tune.

Field coordinates in metres (64 points = 1 m), the game's own: x = 0 is the middle of the map, y = 0 its
lower edge, y grows up the map. The wind blows from the top of the map down (towards -y) when a race
begins, so "up" is upwind.

Buoys are listed in the order of their names ("0", "1", ...); each is rounded counter-clockwise, kept
to port, by crossing the ray that leaves it on its passing side:
  "top"    - leftwards above it (a windward mark),
  "left"   - downwards on its left (a mark on the left wing),
  "bottom" - rightwards below it (a leeward mark),
  "right"  - upwards on its right (a mark on the right wing).

Lines are bands given by their lower-left corner and size. "enteringSide" is the edge the boat must
come through: "bottom" (sailing up through a horizontal band) or "left" (sailing right through a
vertical band). The boat starts 200 points (3.125 m) below the middle of the start band's lower edge,
head to wind.

The route is the order in which the game has the buoys rounded (the Basic and Olympic courses repeat
buoys); tools/maps/check.py uses it for the time estimates.

The game's own record of each course (name, map, level limits, route, status) is the table in
Classes/race/ZCourseRegistry.cpp; tools/maps/compare_registry.py (the ctest test program.course_table)
fails when the two disagree.

"button" is the frame of the course's card in CourseButtons.plist ("Triange" is the name the game asks
for). The course buttons (tools/art/course_buttons.py) are drawn from this table too, so after a change run
tools/build-assets, not only tools/maps/build.
"""

MAP_WIDTH_TILES = 96
MAP_HEIGHT_TILES = 64
TILE_SIZE = 64          # points
POINTS_PER_METRE = 64

# Size of a buoy object in the map (points): the buoy picture's diameter. Only its centre is read.
BUOY_OBJECT_SIZE = 48
# Thickness of a line band (points): thick enough that the boat never touches both edges of a band
# in the same physics step.
LINE_THICKNESS = 64

COURSES = {
    "basic": {
        "button": "BasicCourseButton.png",
        "file": "sailingField_basic.tmx",
        "title": "Basic",
        "seed": 11,
        "buoys": [
            {"at": (0.0, 54.0), "side": "top"},
            {"at": (0.0, 16.0), "side": "bottom"},
        ],
        "route": [0, 1, 0, 1],
        "start": {"lower_left": (-18.0, 8.0), "length": 16.0, "entering": "bottom"},
        "arrival": {"lower_left": (12.0, 10.0), "length": 12.0, "entering": "left"},
        "limits": [160, 140, 120],
    },
    "triangle": {
        "button": "TriangeCourseButton.png",
        "file": "sailingField_triangle.tmx",
        "title": "Triangle",
        "seed": 23,
        "buoys": [
            {"at": (0.0, 52.0), "side": "top"},
            {"at": (-33.0, 24.0), "side": "left"},
            {"at": (33.0, 17.0), "side": "right"},
        ],
        "route": [0, 1, 2],
        "start": {"lower_left": (-8.0, 6.0), "length": 16.0, "entering": "bottom"},
        "arrival": {"lower_left": (22.0, 33.0), "length": 18.0, "entering": "bottom"},
        "limits": [140, 120, 110],
    },
    "quadrilateral": {
        "button": "QuadrilateralCourseButton.png",
        "file": "sailingField_quadrilateral.tmx",
        "title": "Quad",
        "seed": 37,
        "buoys": [
            {"at": (21.0, 51.0), "side": "top"},
            {"at": (-22.0, 47.0), "side": "left"},
            {"at": (-21.0, 19.0), "side": "bottom"},
            {"at": (22.0, 22.0), "side": "right"},
        ],
        "route": [0, 1, 2, 3],
        "start": {"lower_left": (-8.0, 6.0), "length": 16.0, "entering": "bottom"},
        "arrival": {"lower_left": (14.0, 31.0), "length": 18.0, "entering": "bottom"},
        "limits": [120, 110],
    },
    "olympic": {
        "button": "OlympicCourseButton.png",
        "file": "sailingField_olympic.tmx",
        "title": "Olympic",
        "seed": 41,
        "buoys": [
            {"at": (0.0, 54.0), "side": "top"},
            {"at": (0.0, 13.0), "side": "bottom"},
            {"at": (-40.0, 35.0), "side": "left"},
        ],
        "route": [0, 1, 0, 2, 1],
        "start": {"lower_left": (-20.0, 6.0), "length": 16.0, "entering": "bottom"},
        "arrival": {"lower_left": (2.0, 24.0), "length": 16.0, "entering": "bottom"},
        "limits": [160, 150],
    },
}
