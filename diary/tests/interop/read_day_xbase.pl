#!/usr/bin/perl
# Prints the active records of a diary table as Perl's XBase reads them, in the form of
# read_day_dbfread.py. Used by the diary's interoperability tests.
# Usage: read_day_xbase.pl DIARY.dbf
use strict;
use warnings;
use XBase;

my $table = XBase->new($ARGV[0]) or die XBase->errstr;
my $decimals = $table->field_decimal('COUNT');
for my $i (0 .. $table->last_record) {
    my ($deleted, $person, $date, $index, $subindex, $desc, $count, $cal, $sodium, $memo) =
        $table->get_record($i, qw(PERSON DATE INDEX SUBINDEX DESC COUNT CAL SODIUM COMMENTS));
    die $table->errstr unless defined $deleted;
    next if $deleted;
    $desc =~ s/ +$//;
    printf "%d\t%s\t%d\t%d\t%s\t%.*f\t%.1f\t%.1f\t%s\n", $person, $date, $index, $subindex // 0,
        unpack('H*', $desc), $decimals, $count // 0, $cal // 0, $sodium // 0, unpack('H*', $memo // '');
}
$table->close;
