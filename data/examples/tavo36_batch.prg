; Example for the TAVO36: counts filled bottles, logs each batch
; into data file 0 and stops the line from the interrupt routine.
        TAVO    T36
SENSOR  EQU     1               ; inputs
ESTOP   EQU     2
CONVEY  EQU     20              ; outputs
COUNTS  EQU     100             ; registers
BATCH   EQU     24
        FILE    0,LEN=50,2I,1F,1D,1T
DONE    LITE    "Batch complete"
;
MAIN    LD      SENSOR
        CNT     0 BATCH
        JMPC    FULL
        LDN     ESTOP
        OUT     CONVEY
        JMP     MAIN
FULL    MOV     COUNTS 101
        ADD     COUNTS 1
        FWR     0 COUNTS
        LDF     0.5
        TXT     DONE
        JMP     MAIN
        END
;
; The emergency stop drops the conveyor at once.
        INTER
        RST     CONVEY
        IRET
        END_INTER
