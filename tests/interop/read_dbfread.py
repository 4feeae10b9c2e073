#!/usr/bin/python3
"""Prints a dBase table as dbfread reads it, in the interop tests' canonical text form.

Usage: read_dbfread.py TABLE.dbf

Lines, tab-separated:
  header  version=0xVV records=N headerlen=N recordlen=N updated=Y.M.D   (raw header bytes)
  field   NAME TYPE LENGTH DECIMALS                                     (one per field)
  +       values...   one per active record, in file order
  *       values...   one per deleted record, in file order (after the active ones)
Values: text with trailing blanks removed, bytes outside printable ASCII and the backslash
as \\xHH; dates YYYYMMDD; numbers with the field's decimals; logicals T, F or ? (unknown);
an empty (null) value and a memo as an empty text.
"""
import sys

from dbfread import DBF


def escape(data):
    return ''.join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else '\\x%02x' % b for b in data)


def canonical(field, value):
    if value is None:
        return '?' if field.type == 'L' else ''
    if field.type == 'C':
        return escape(value.encode('latin-1'))
    if field.type == 'D':
        return '%04d%02d%02d' % (value.year, value.month, value.day)
    if field.type in 'NF':
        return '%.*f' % (field.decimal_count, value)
    if field.type == 'L':
        return 'T' if value else 'F'
    return ''  # memo contents are not compared


def main():
    table = DBF(sys.argv[1], encoding='latin-1', char_decode_errors='strict',
                ignore_missing_memofile=True, load=True)
    h = table.header
    print('header\tversion=0x%02x\trecords=%d\theaderlen=%d\trecordlen=%d\tupdated=%d.%d.%d'
          % (h.dbversion, h.numrecords, h.headerlen, h.recordlen, h.year, h.month, h.day))
    for f in table.fields:
        print('field\t%s\t%s\t%d\t%d' % (f.name, f.type, f.length, f.decimal_count))
    for flag, records in (('+', table.records), ('*', table.deleted)):
        for record in records:
            values = [canonical(f, record[f.name]) for f in table.fields]
            print('\t'.join([flag] + values))


if __name__ == '__main__':
    main()
