; The extended data area and a program without end instruction room check
        TAVO    TST2
        LD      1
        FILE    0,LEN=2,3I,TYPE=C
        FILE    1, LEN = 100, 3F, 20S, 1D, 1T, 1R
        END
