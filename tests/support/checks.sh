# Counting checks for the shell tests, sourced: check NAME EXPECTED ACTUAL, then summary as the last command.
passed=0
failed=0

check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fi
}

summary() {  # the counts; the script's status
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
