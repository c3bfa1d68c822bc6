@echo off
rem Builds the project and copies the result.
setlocal enabledelayedexpansion
set TARGET=%~dp0build
if not exist "%TARGET%" mkdir "%TARGET%"

:: compile every source file
for %%f in (src\*.c) do (
    echo Compiling %%f
    cl /nologo /c %%f /Fo"%TARGET%\\"
    if errorlevel 1 goto failed
)
copy /y "%TARGET%\*.obj" "%1" > nul
echo Done.
goto :eof

:failed
echo Build failed with %ERRORLEVEL%
exit /b 1
