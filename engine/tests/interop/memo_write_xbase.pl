#!/usr/bin/perl
# Creates a table with Perl's XBase (NAME C 10, NOTES M) and writes one record per memo given
# as hex ("-" for no memo). The version byte chooses the memo format: 131 (0x83) dBase III,
# 139 (0x8B) dBase IV, 245 (0xF5) FoxPro. Used by the memo interoperability tests.
# Usage: memo_write_xbase.pl TABLE.dbf VERSION HEX...
use strict;
use warnings;
use XBase;

my ($file, $version, @memos) = @ARGV;
unlink $file;
(my $base = $file) =~ s/\.dbf$//i;
unlink "$base.dbt", "$base.fpt";
my $table = XBase->create(
    name           => $file,
    version        => $version,
    field_names    => ['NAME', 'NOTES'],
    field_types    => ['C', 'M'],
    field_lengths  => [10, 10],
    field_decimals => [0, 0],
) or die XBase->errstr;
my $i = 0;
for my $memo (@memos) {
    my $text = $memo eq '-' ? '' : pack('H*', $memo);
    $table->set_record($i, 'r' . ($i + 1), $text) or die $table->errstr;
    $i++;
}
$table->close;
