/* TavoDll: the block of memory that the workstation and the three tools
 * share, and the twenty operations that read and write its fields.
 *
 * The workstation and the tools bind these functions at run time by their
 * plain names (see platform/shared_state_library.h); the typedefs below are
 * the shapes to cast the looked-up symbols to. Plain C, so any caller can
 * include it. */
#ifndef TAVO_SHARED_STATE_TAVO_DLL_H
#define TAVO_SHARED_STATE_TAVO_DLL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of the Monitor word. */
enum MonitorFlags {
    MonitorStarted = 1,    /* the workstation started this tool and awaits its result */
    MonitorUnattended = 2, /* no questions; the compiler closes after a clean compile */
    MonitorStoredLink = 4  /* the loader uses the link settings stored with the program */
};

/* Values of the TComp, TSend and TSetup words. 2 is never stored. */
enum ToolResult {
    ResultPending = 0,
    ResultOk = 1,
    ResultFailed = 3
};

/* Bits of the Modem word. */
enum ModemState {
    ModemInUse = 1,
    ModemOnLine = 2
};

/* Word operations: a read returns the field, a write stores the value and
 * returns it. */
short GetTavoVisual(void);
short SetTavoVisual(short value);
short GetTComp(void);
short SetTComp(short value);
short GetTSend(void);
short SetTSend(short value);
short GetTSetup(void);
short SetTSetup(short value);
short GetTEdit(void);
short SetTEdit(short value);
short GetModem(void);
short SetModem(short value);

/* Text reads copy the stored text into buffer, at most the smaller of
 * size - 1 and capacity - 1 characters (only the low 16 bits of size count),
 * end it with a NUL and return the number of characters copied. A size of 0
 * writes nothing and returns 0.
 * Text writes store at most capacity - 1 characters of text (a null pointer
 * stores the empty text) and return the number stored.
 * Capacities: CfgRS and AvzRS 32, IniModem and NumModem 256. */
int GetCfgRS(char* buffer, unsigned int size);
int SetCfgRS(const char* text);
int GetIniModem(char* buffer, unsigned int size);
int SetIniModem(const char* text);
int GetNumModem(char* buffer, unsigned int size);
int SetNumModem(const char* text);
int GetAvzRS(char* buffer, unsigned int size);
int SetAvzRS(const char* text);

typedef short (*TavoDllWordGetter)(void);
typedef short (*TavoDllWordSetter)(short);
typedef int (*TavoDllTextGetter)(char*, unsigned int);
typedef int (*TavoDllTextSetter)(const char*);

#ifdef __cplusplus
}
#endif

#endif
