#!/usr/bin/perl
# Walks tags of an index file with DBD::XBase's own index reader and prints, per tag, a line
# "TAG <name>" and then one line per entry: the key bytes in hexadecimal and the record number.
# Usage: mdx_dump.pl <file.MDX> <tag> [<tag> ...]
use strict;
use warnings;
use XBase::Index;

my ($file, @tags) = @ARGV;
die "usage: mdx_dump.pl file tag...\n" unless defined $file && @tags;
for my $tag (@tags) {
    my $index = XBase::Index->new($file, 'tag' => $tag) or die XBase::Index->errstr;
    $index->prepare_select or die $index->errstr;
    print "TAG $tag\n";
    while (my ($key, $recno) = $index->fetch) {
        print unpack('H*', $key), " $recno\n";
    }
    die $index->errstr if $index->errstr;
}
