program Inventory;

{$APPTYPE CONSOLE}

uses
  SysUtils, Classes;

type
  TItem = record
    Name: string;
    Count: Integer;
  end;

const
  MaxItems = $40;
  Tab = #9;

var
  Items: array[1..MaxItems] of TItem;
  I, Total: Integer;

(* Adds up all counts *)
function Sum: Integer;
var
  K: Integer;
begin
  Result := 0;
  for K := 1 to MaxItems do
    Inc(Result, Items[K].Count); // running total
end;

begin
  for I := 1 to MaxItems do
  begin
    Items[I].Name := 'Item ' + IntToStr(I);
    Items[I].Count := I * 2;
  end;
  Total := Sum;
  WriteLn('It''s ', Total, Tab, 'items');
end.
