#!/usr/bin/perl
use strict;
use warnings;

# Counts the words of the files given on the command line.
my %count;
my $total = 0;
foreach my $file (@ARGV) {
    open(my $fh, '<', $file) or die "Cannot open $file: $!";
    while (my $line = <$fh>) {
        chomp $line;
        next if $line =~ /^\s*#/;
        for my $word (split /\s+/, lc $line) {
            $count{$word}++;
            $total++;
        }
    }
    close $fh;
}
printf "%-20s %6d\n", $_, $count{$_} for sort { $count{$b} <=> $count{$a} } keys %count;
print "Total: $total\n";

=pod

=head1 NAME

wordcount - counts words

=cut
