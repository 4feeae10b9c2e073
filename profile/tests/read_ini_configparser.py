#!/usr/bin/env python3
"""Prints every key of an INI file as Python's configparser reads it, one line per key:
section, key and value separated by tabs, in file order. Keys keep their spelling; the file is
read as Windows-1252 text, without interpolation."""
import configparser
import sys


def main(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    with open(path, encoding="cp1252", newline=None) as f:
        parser.read_file(f)
    out = []
    for section in parser.sections():
        for key, value in parser.items(section, raw=True):
            out.append(f"{section}\t{key}\t{value}\n")
    sys.stdout.buffer.write("".join(out).encode("cp1252"))


if __name__ == "__main__":
    main(sys.argv[1])
