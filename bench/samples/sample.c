/* Counts the lines of the files named on the command line. */
#include <stdio.h>
#include <stdlib.h>
#define BUFFER_SIZE 0x1000
#define MAX(a, b) ((a) > (b) ? (a) : (b)) \
                  /* continued */

static const char *usage = "usage: lines FILE...\n";

int main(int argc, char **argv)
{
    unsigned long total = 0;
    if (argc < 2) {
        fputs(usage, stderr);
        return EXIT_FAILURE;
    }
    for (int i = 1; i < argc; ++i) {
        // Binary mode keeps the bytes as stored, so newlines are counted without any translation.
        FILE *f = fopen(argv[i], "rb");
        char buf[BUFFER_SIZE];
        size_t n;
        // A file that cannot be opened adds nothing to the total, and the remaining names are
        // still read.
        if (!f) { perror(argv[i]); continue; } // skip it
        // Only the n bytes just read are scanned: 5000 bytes come as 4096, then 904, then 0 ends
        // the loop.
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            for (size_t k = 0; k < n; ++k)
                total += buf[k] == '\n';
        fclose(f);
    }
    printf("%lu lines, %.1f%%\n", total, 100.0 * 1.5e-1);
    return 0;
}
