' The control from VBScript: properties, a frame in and out through script
' variables, one operation of every family with script values, a StdFont,
' and the answers a script can see. Prints "SCRIPT PASSED" last when every
' check held; the exit code is the number of failed checks.
Option Explicit
Dim failures : failures = 0

Sub Check(ok, what)
    If Not ok Then
        failures = failures + 1
        WScript.Echo "FAIL: " & what
    End If
End Sub

' The error a statement raised (0 for none), cleared for the next one.
Function TakeError()
    TakeError = Err.Number
    Err.Clear
End Function

' VBScript reports DISP_E_TYPEMISMATCH and DISP_E_BADPARAMCOUNT as its own
' errors 13 and 450.
Const TypeMismatch = 13
Const BadParamCount = 450

On Error Resume Next
Dim ctl, src, frame, back, d0, d1, b0, font
Set ctl = CreateObject("ZorvelLumivex.Lumivex")
Check TakeError() = 0 And IsObject(ctl), "create the control by ProgID"
Set src = CreateObject("LumivexTests.FrameSource")
Check TakeError() = 0 And IsObject(src), "create the frame source"
WScript.Echo "bits " & src.Bits()

' Properties.
Check ctl.UseMask = False, "a new control's mask is off"
ctl.UseMask = True
Check ctl.UseMask = True, "UseMask set to True"
ctl.UseMask = 0
Check ctl.UseMask = False, "UseMask set to 0"
ctl.BackColor = "255"
Check ctl.BackColor = 255, "BackColor from a string of digits"
ctl.BackColor = &HFF00&
Check ctl.BackColor = 65280 And VarType(ctl.BackColor) = vbLong, "BackColor read as a Long"
Check TakeError() = 0, "properties raise no error"

' No frame yet: GetSafeArray leaves the variable empty, operations answer
' quietly.
ctl.GetSafeArray back
Check TakeError() = 0 And IsEmpty(back), "GetSafeArray without a frame leaves the variable empty"
ctl.AdjustBrightness 1, 20
Check TakeError() = 0, "an operation without a frame raises no error"

' A frame in from the frame source, back out into a variable, and in again.
frame = src.Make(4, 3)
d0 = src.Digest(frame)
Check d0 >= 0, "the frame source gives a frame"
ctl.SetSafeArray frame
Check TakeError() = 0, "SetSafeArray of a script variable"
ctl.GetSafeArray back
Check TakeError() = 0 And src.Digest(back) = d0, "GetSafeArray into a script variable"
ctl.GetSafeArray back
Check src.Digest(back) = d0, "GetSafeArray over a variable holding a frame"
ctl.SetSafeArray back
ctl.GetSafeArray frame
Check src.Digest(frame) = d0, "the frame goes back in from the variable GetSafeArray filled"

' Adjustment: a string of digits and a double.
b0 = src.ByteAt(back, 0)
ctl.AdjustBrightness 1.0, "20"
ctl.GetSafeArray back
Check TakeError() = 0 And src.ByteAt(back, 0) = b0 + 20, "AdjustBrightness 1.0, ""20"""
Check src.ByteAt(back, 3) = src.ByteAt(frame, 3), "the alpha byte stays"
' A boolean as a level: True is -1.
ctl.AdjustBrightness 1, True
ctl.GetSafeArray back
Check src.ByteAt(back, 0) = b0 + 19, "AdjustBrightness 1, True"
ctl.AdjustGrayscale 0.5, False
ctl.AdjustThreshold 1, "128", True
Check TakeError() = 0, "adjustments with booleans"

' Effect, filter and channel swap.
ctl.SetSafeArray frame
ctl.UtilitySwapChannels 2, "1", 0
ctl.GetSafeArray back
Check TakeError() = 0 And src.ByteAt(back, 0) = src.ByteAt(frame, 2) And _
      src.ByteAt(back, 2) = src.ByteAt(frame, 0), "UtilitySwapChannels 2, ""1"", 0"
ctl.EffectMosaic 1, 2, True
ctl.EffectMedian 1.0, 0
ctl.FilterBlur 1, "3"
Check TakeError() = 0, "an effect and a filter"
' A filter type outside the list: S_FALSE, the frame unchanged.
ctl.GetSafeArray back
d1 = src.Digest(back)
ctl.FilterPrewitt 1, 99
ctl.GetSafeArray back
Check TakeError() = 0 And src.Digest(back) = d1, "FilterPrewitt with an unknown type changes nothing"

' Transforms and drawing, a StdFont for the text.
ctl.TransformFlip 0.5, True
ctl.TransformShift 1, 1, "-1"
ctl.TransformRotate 1, 45.5
Check TakeError() = 0, "transforms"
ctl.DrawLine 1, 0, 0, 3, 2, &HFF&, 255, 1
ctl.DrawRectangle 1, 0, 0, 2, 2, &HFF00&, 128, True
Set font = CreateObject("StdFont")
font.Name = "Arial"
font.Size = 12
Check TakeError() = 0, "a StdFont"
ctl.DrawTextA 1, 0, 0, "Hi", font, &HFFFFFF, 255
Check TakeError() = 0, "DrawTextA with a StdFont"
' An object that is no font: S_FALSE, the frame unchanged.
ctl.GetSafeArray back
d1 = src.Digest(back)
ctl.DrawTextA 1, 0, 0, "Hi", src, &HFFFFFF, 255
ctl.GetSafeArray back
Check TakeError() = 0 And src.Digest(back) = d1, "DrawTextA with an object that is no font"

' Errors the dispatch raises.
ctl.AdjustBrightness "full", 1
Check TakeError() = TypeMismatch, "a string of letters is a type mismatch"
ctl.AdjustBrightness 1
Check TakeError() = BadParamCount, "a missing argument"
ctl.GetSafeArray 5
Check TakeError() = TypeMismatch, "GetSafeArray of a number"
ctl.NoSuchMember 1
Check TakeError() <> 0, "an unknown member"

Set font = Nothing
Set ctl = Nothing
Set src = Nothing
If failures = 0 Then WScript.Echo "SCRIPT PASSED"
WScript.Quit failures
