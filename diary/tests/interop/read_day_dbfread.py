#!/usr/bin/python3
"""Prints the active records of a diary table as dbfread reads them, one line per record in file
order: person, date, index, subindex, desc (trailing blanks removed), count, cal, sodium and the
comments memo as hex, tab-separated. Used by the diary's interoperability tests.
Usage: read_day_dbfread.py DIARY.dbf"""
import sys

import dbfread

# Latin-1 maps every byte to one character, so encoding back gives the stored bytes.
table = dbfread.DBF(sys.argv[1], encoding='latin-1', lowernames=True, char_decode_errors='strict')
for r in table:
    memo = r['comments'] or b''
    if isinstance(memo, str):
        memo = memo.encode('latin-1')
    # dbfread 2.0 takes a dBase IV memo block's length (which counts the block's 8-byte header)
    # as the text's length and reads 8 bytes past the text: the block's zero padding.
    memo = bytes(memo).rstrip(b'\0')
    count = table.fields[[f.name for f in table.fields].index('count')]
    print('\t'.join([str(int(r['person'])), r['date'], str(int(r['index'])), str(int(r['subindex'] or 0)),
                     r['desc'].rstrip(' ').encode('latin-1').hex(),
                     '%.*f' % (count.decimal_count, r['count'] or 0), '%.1f' % (r['cal'] or 0),
                     '%.1f' % (r['sodium'] or 0), bytes(memo).hex()]))
