; Listing spacing past a page, field items with a sign or a blank, and
; symbols whose value text holds no number
        TAVO    TST1
        LD      1
        SPC     57
        LD      2
        SPC     60
        FILE    1, LEN=2, +2I, 3S
        FILE    2, LEN=2, 2 I
TEXTO   EQU     ABC
        LDF     TEXTO
        LD      TEXTO
        END
