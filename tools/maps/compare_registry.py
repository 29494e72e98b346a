#!/usr/bin/python3
"""Compares the game's course records (`PROGRAM --list-courses`) with the layout table (courses.py):
the same courses in the same order, each with the same map, level limits, route and button picture. Prints each
difference; exits 1 when there is one.

Usage: compare_registry.py PROGRAM
"""

import subprocess
import sys

import courses


def table_lines():
    lines = []
    for course in courses.COURSES.values():
        lines.append((course["title"], "TileMaps/" + course["file"], " ".join(map(str, course["limits"])),
                      " ".join(map(str, course["route"])), course["button"]))
    return lines


def program_lines(program):
    output = subprocess.run([program, "--list-courses"], check=True, capture_output=True, text=True).stdout
    fields = [line.split("\t") for line in output.splitlines() if line]
    return [tuple(f[:4]) + tuple(f[5:6]) for f in fields]


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    table, program = table_lines(), program_lines(arguments[0])
    differences = 0
    for position in range(max(len(table), len(program))):
        expected = table[position] if position < len(table) else None
        found = program[position] if position < len(program) else None
        if expected != found:
            print(f"course {position + 1}: courses.py has {expected}, the game has {found}")
            differences += 1
    print(f"{len(table)} courses in courses.py, {len(program)} in the game, {differences} differing")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
