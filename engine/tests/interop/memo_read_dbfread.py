#!/usr/bin/python3
"""Reads a table with dbfread and prints the NOTES memo of every record as hex, one line per
record (an empty line for no memo). Used by the memo interoperability tests.
Usage: memo_read_dbfread.py TABLE.dbf"""
import sys

import dbfread

# Latin-1 maps every byte to one character, so encoding back gives the stored bytes.
table = dbfread.DBF(sys.argv[1], encoding='latin-1', lowernames=True)
for record in table:
    notes = record['notes']
    if notes is None:
        notes = b''
    elif isinstance(notes, str):
        notes = notes.encode('latin-1')
    print(bytes(notes).hex())
