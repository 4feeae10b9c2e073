#!/usr/bin/perl
# Prints a dBase table as Perl's XBase module (DBD::XBase) reads it, in the interop tests'
# canonical text form (described in read_dbfread.py). Usage: read_xbase.pl TABLE.dbf
use strict;
use warnings;
use XBase;

sub escape {
    my ($text) = @_;
    $text =~ s/([^\x20-\x5b\x5d-\x7e])/sprintf('\\x%02x', ord $1)/ge;
    return $text;
}

my $file = shift or die "usage: read_xbase.pl TABLE.dbf\n";
my $table = XBase->new(name => $file, ignorememo => 1) or die XBase->errstr;
my @types = $table->field_types;
my @decimals = $table->field_decimals;

sub canonical {
    my ($i, $value) = @_;
    my $type = $types[$i];
    return $type eq 'L' ? '?' : '' unless defined $value;
    return escape($value) if $type eq 'C';
    return sprintf('%08d', $value) if $type eq 'D';
    return sprintf('%.*f', $decimals[$i], $value) if $type eq 'N' or $type eq 'F';
    return $value ? 'T' : 'F' if $type eq 'L';
    return '';    # memo contents are not compared
}

my ($year, $month, $day) = unpack 'C3', $table->{'last_update'};
printf "header\tversion=0x%02x\trecords=%d\theaderlen=%d\trecordlen=%d\tupdated=%d.%d.%d\n",
    $table->version, $table->last_record + 1, $table->{'header_len'}, $table->{'record_len'},
    $year, $month, $day;
my @names = $table->field_names;
my @lengths = $table->field_lengths;
for my $i (0 .. $#names) {
    print join("\t", 'field', $names[$i], $types[$i], $lengths[$i], $decimals[$i]), "\n";
}
my (@active, @deleted);
for my $n (0 .. $table->last_record) {
    my ($deleted, @values) = $table->get_record($n);
    defined $deleted or die "record $n: " . $table->errstr;
    my $line = join("\t", map { canonical($_, $values[$_]) } 0 .. $#values);
    push @{ $deleted ? \@deleted : \@active }, $line;
}
print "+\t$_\n" for @active;
print "*\t$_\n" for @deleted;
$table->close;
