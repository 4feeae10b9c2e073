#!/usr/bin/perl
# Reads a table with Perl's XBase and prints the NOTES memo of every record as hex, one line
# per record (an empty line for no memo). Used by the memo interoperability tests.
# Usage: memo_read_xbase.pl TABLE.dbf
use strict;
use warnings;
use XBase;

my $table = XBase->new($ARGV[0]) or die XBase->errstr;
for my $i (0 .. $table->last_record) {
    my ($deleted, $notes) = $table->get_record($i, 'NOTES');
    die $table->errstr unless defined $deleted;
    print unpack('H*', defined $notes ? $notes : ''), "\n";
}
$table->close;
