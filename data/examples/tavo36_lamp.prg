; Example for the TAVO36: a lamp follows a switch; a start button
; runs a pump for ten seconds and shows a text while it runs.
        TAVO    T36
SWITCH  EQU     1               ; inputs
BUTTON  EQU     2
LAMP    EQU     10              ; outputs
PUMP    EQU     11
PUMPTIM EQU     0               ; timer number
RUNTIME EQU     100             ; tenths of a second
RUNNING LITE    "Pump running"
;
MAIN    LD      SWITCH
        OUT     LAMP
        LD      BUTTON
        SET     PUMP
        LD      PUMP
        TIM     PUMPTIM RUNTIME
        JMPC    STOP
        TXT     RUNNING
        JMP     MAIN
STOP    RST     PUMP
        JMP     MAIN
        END
