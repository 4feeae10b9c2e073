#!/usr/bin/perl
# Creates a diary in the oldest layout (count N 5 1, cal N 5 1, gl_index N 4 1) with Perl's XBase,
# dBase IV memo file, and writes one record per argument "person|date|index|subindex|desc|count|
# cal|memo" (desc and memo as hex). Used by the diary's interoperability tests.
# Usage: write_old_diary_xbase.pl DIARY.dbf RECORD...
use strict;
use warnings;
use XBase;

my ($file, @records) = @ARGV;
(my $base = $file) =~ s/\.dbf$//i;
unlink $file, "$base.dbt", "$base.DBT", "$base.MDX";
my @names = qw(PERSON DATE INDEX SUBINDEX DESC COUNT SIZE CAL GL_INDEX PROT FAT CARB COMMENTS FIBER SUGAR);
my @types = qw(N C N N C N C N N N N N M N N);
my @lengths = (3, 8, 3, 2, 100, 5, 30, 5, 4, 5, 5, 5, 10, 5, 5);
my @decimals = (0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1);
for my $n (qw(SODIUM CHOL SATFAT MONFAT POLYFAT ALC CAF CALC IRON MAGN PHOS POTA ZINC COPP MANG SELE
              VA VD VE VC VB1 VB2 VB3 VB5 VB6 VB8 VB12 TRYP THRE ISOL LEUC LYSI METH CYST PHEN TYRO
              VALI ARGI HIST ALAN ASPA GLUT GLYC PROL SERI)) {
    push @names, $n; push @types, 'N'; push @lengths, 7; push @decimals, 1;
}
my $table = XBase->create(name => $file, version => 0x8B, field_names => \@names, field_types => \@types,
                          field_lengths => \@lengths, field_decimals => \@decimals) or die XBase->errstr;
my $i = 0;
for my $record (@records) {
    my ($person, $date, $index, $subindex, $desc, $count, $cal, $memo) = split /\|/, $record, -1;
    my %values = (PERSON => $person, DATE => $date, INDEX => $index, SUBINDEX => $subindex,
                  DESC => pack('H*', $desc), COUNT => $count, CAL => $cal, COMMENTS => pack('H*', $memo));
    $table->set_record_hash($i++, %values) or die $table->errstr;
}
$table->close;
