; Example for the TAVO72: a pumping station with two pumps that
; take turns, a level alarm and a day log in data file 1.
        TAVO    T72
LOWLVL  EQU     1               ; inputs
HIGHLVL EQU     2
PUMPA   EQU     30              ; outputs
PUMPB   EQU     31
ALARM   EQU     32
TURN    EQU     200             ; registers
STARTS  EQU     201
        INCLUDE "tavo72_texts.inc"
        FILE    1,LEN=100,1I,2F,1S,1D,1T
;
MAIN    LD      HIGHLVL
        JMPC    PUMPING
        LD      LOWLVL
        RST     PUMPA
        RST     PUMPB
        JMP     MAIN
PUMPING CALL    START
        CMPF    2.75
        JMPC    HIGH
        JMP     MAIN
HIGH    SET     ALARM
        TXT     LEVEL
        JMP     MAIN
;
START   CMP     TURN 0
        JMPC    USEB
        SET     PUMPA
        LDI     0
        MOV     TURN 202
        JMP     LOGIT
USEB    SET     PUMPB
        TXT     TURNB
LOGIT   ADD     STARTS 1
        FWR     1 STARTS
        RET
        END
