#!/usr/bin/env python3
"""Reads a Dravo input file the way the solver's format is laid out, without
the program's code: comment lines start with "!", a section starts with a
line "--<word>", and an option is a line of a tab, one minus sign, the option
word and its values separated by blanks. Prints the sections as JSON: a list
of {"section": word, "options": [[option, [values...]], ...]}, and the header
comment lines before the first empty line under "header". Any other line is an error (exit status 1)."""
import json
import sys


def parse(text):
    if not text.endswith("\n"):
        raise ValueError("the file does not end with a line feed")
    header = []
    sections = []
    in_header = True
    for number, line in enumerate(text[:-1].split("\n"), 1):
        if "\r" in line:
            raise ValueError("line %d holds a carriage return" % number)
        if line == "":
            in_header = False
            continue
        if line.startswith("!"):
            if in_header:
                header.append(line[1:])
            continue
        if line.startswith("--"):
            word = line[2:]
            if not word or " " in word or "\t" in word:
                raise ValueError("line %d: bad section line %r" % (number, line))
            sections.append({"section": word, "options": []})
            continue
        if line.startswith("\t-") and sections:
            tokens = line[2:].split(" ")
            if not tokens[0]:
                raise ValueError("line %d: option without a word %r" % (number, line))
            if "\t" in line[1:]:
                raise ValueError("line %d: tab inside an option %r" % (number, line))
            values = [t for t in tokens[1:] if t != ""]
            sections[-1]["options"].append([tokens[0], values])
            continue
        raise ValueError("line %d: stray line %r" % (number, line))
    return {"header": header, "sections": sections}


def main():
    with open(sys.argv[1], "rb") as handle:
        data = handle.read()
    try:
        text = data.decode("utf-8")
        result = parse(text)
    except (UnicodeDecodeError, ValueError) as error:
        print(str(error), file=sys.stderr)
        return 1
    json.dump(result, sys.stdout, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
