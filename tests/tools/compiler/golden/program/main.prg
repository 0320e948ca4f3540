; Sample program: every directive and operand kind
        TAVO    tst1
START   LD      1
        TIM     3 PRESET
        JMP     LATER           ; forward reference
        LDF     1.5
        LDF     -2.25E1
        LDI     -1
        LDI     MINUS
MSG     LITE    "Hello world"
        LITE    "Hi"
EMPTY   LITE
        TXT     MSG
        TXT     @LITE1
        include "sub.inc"
        SPC     2
        ORG     14
LATER   OUT     7
        FILE    3,LEN=10,2I,5S
        file    4, len=10, 2i, 5s, ; the same in lower case
        PAGE
        INTER
        LD      2
        JMP     35
        END_INTER
        ADD     1023 -32768
PRESET  EQU     100
MINUS   EQU     -7
        LDF     HALF
HALF    EQU     0.5
