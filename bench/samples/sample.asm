; Prints a greeting and exits (x86, DOS).
        .model small
        .stack 100h
        .data
msg     db 'Hello, world!', 0Dh, 0Ah, '$'
count   dw 10
        .code
start:  mov ax, @data
        mov ds, ax
        mov cx, count          ; repeat count
again:  lea dx, msg
        mov ah, 09h
        int 21h
        loop again
        xor al, al
        mov ah, 4Ch            ; exit to DOS
        int 21h
        end start
