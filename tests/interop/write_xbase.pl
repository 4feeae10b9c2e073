#!/usr/bin/perl
# Writes a dBase table with Perl's XBase module from a description in the interop tests'
# canonical text form. Usage: write_xbase.pl DESCRIPTION TABLE.dbf
#   version VERSION           3 (dBase III; 0x83 when there is a memo field) or 0x8b (dBase IV)
#   codepage N                the language byte of the header (optional)
#   field   NAME TYPE LENGTH DECIMALS
#   + or *  values...         one per record, in file order; * marks it deleted
# Values as read_dbfread.py prints them: an empty value (? for a logical) is written as null.
use strict;
use warnings;
use XBase;

sub unescape {
    my ($text) = @_;
    $text =~ s/\\x([0-9a-fA-F]{2})/chr hex $1/ge;
    return $text;
}

my ($description, $file) = @ARGV;
die "usage: write_xbase.pl DESCRIPTION TABLE.dbf\n" unless defined $file;
open my $in, '<', $description or die "$description: $!\n";
my $version = 3;
my $codepage = 0;
my (@names, @types, @lengths, @decimals, @records);
while (my $line = <$in>) {
    chomp $line;
    next if $line eq '';
    my ($kind, @items) = split /\t/, $line, -1;
    if ($kind eq 'version') {
        $version = $items[0] =~ /^0x/i ? hex $items[0] : $items[0];
    } elsif ($kind eq 'codepage') {
        $codepage = $items[0] =~ /^0x/i ? hex $items[0] : $items[0];
    } elsif ($kind eq 'field') {
        push @names, $items[0];
        push @types, $items[1];
        push @lengths, $items[2];
        push @decimals, $items[3];
    } elsif ($kind eq '+' or $kind eq '*') {
        push @records, [$kind, @items];
    } else {
        die "unknown line: $line\n";
    }
}
close $in;

unlink $file;
my $table = XBase->create(name => $file, version => $version, codepage => $codepage, field_names => \@names,
    field_types => \@types, field_lengths => \@lengths, field_decimals => \@decimals)
    or die XBase->errstr;
for my $n (0 .. $#records) {
    my ($flag, @values) = @{ $records[$n] };
    my @data;
    for my $i (0 .. $#names) {
        my $value = $values[$i];
        my $type = $types[$i];
        if ($type eq 'C') {
            push @data, unescape($value);
        } elsif ($value eq '' or $value eq '?') {
            push @data, undef;
        } elsif ($type eq 'L') {
            push @data, $value eq 'T' ? 1 : 0;
        } elsif ($type eq 'M') {
            push @data, undef;    # memo contents are not part of these tests
        } else {
            push @data, $value;
        }
    }
    $table->set_record($n, @data) or die $table->errstr;
    if ($flag eq '*') {
        $table->delete_record($n) or die $table->errstr;
    }
}
$table->close;
