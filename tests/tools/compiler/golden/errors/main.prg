; Every error pass 2 reports
        TAVO    TST1
        TAVO    TST0
        ORG     -5
        ORG
        LD      300
        LD      +5
        LD      UNKNOWN
        LD      BADEQU
        LD      TWICE
        LD      twice
        LDF     inf
        LDF     1e39
        LDF     nan
        TIM     64 40000
        TIM     1
        HALT    1
        FOO     1
        IRET
        END_INTER
        INTER
        LD      1
        IRET
        END_INTER
        INTER
        LD      "unclosed
        SPC     10000
        SPC
        FILE    3,LEN=0,9I,2X,TYPE=Q
        FILE    3,LEN=1,1R
        FILE    5,LEN=70000,1R
        FILE    6,LEN=2,30S
        FILE    7,TYPE=C
        FILE    8,1R
        FILE    9,LEN=65535,1F
        FILE    10,LEN=1,1R
BADEQU  EQU     99999999999
TWICE   EQU     1
TWICE   EQU     2
twice   EQU     3
        ORG     40
