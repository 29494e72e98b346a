// The page's side of "Add a course": the game's button opens the page's file chooser, and the files the
// player picks there (or drops on the page) come back one by one through the functions below, read
// from the page's in-memory file system at most one byte past the bound each, then kept as a course by
// ZCoursePicker.
#pragma once

class WebCoursePicker {
public:
    WebCoursePicker() = delete;

    // Gives the course choice its "Add a course" button.
    static void install();
};

// For the page: starts a new pick; returns how many bytes of each file to hand over (one past the
// bound, so that a larger file is known and refused without being read whole).
extern "C" int brisavelCourseFilesBegin();
// For the page: one picked file, named `name` by the player's system, whose first bytes the page has
// just written to brisavelCourseFilePath(); 0 once the pick holds more files than a course has.
extern "C" int brisavelCourseFileAdd(const char* name);
// For the page: where it writes each picked file's bytes.
extern "C" const char* brisavelCourseFilePath();
// For the page: the pick is complete: its files are kept when they make a course. Returns "" when the
// course choice on the stage said the outcome, otherwise the outcome's text for the page to show.
extern "C" const char* brisavelCourseFilesDone();
