unit Inventory.Storage;

interface

uses
  System.Generics.Collections, Inventory.Items;

type
  TStorage = class
  private
    FItems: TObjectList<TItem>;
    function GetCount: Integer;
    function GetItem(Index: Integer): TItem;
  public
    constructor Create;
    destructor Destroy; override;
    procedure Add(Item: TItem);
    function Find(const Name: string): TItem;
    property Count: Integer read GetCount;
    property Items[Index: Integer]: TItem read GetItem; default;
  end;

implementation

constructor TStorage.Create;
begin
  inherited Create;
  FItems := TObjectList<TItem>.Create(True);
end;

destructor TStorage.Destroy;
begin
  FItems.Free;
  inherited;
end;

procedure TStorage.Add(Item: TItem);
begin
  FItems.Add(Item);
end;

function TStorage.Find(const Name: string): TItem;
begin
  for var Item in FItems do
    if SameText(Item.Name, Name) then
      Exit(Item);
  Result := nil;
end;

function TStorage.GetCount: Integer;
begin
  Result := FItems.Count;
end;

function TStorage.GetItem(Index: Integer): TItem;
begin
  Result := FItems[Index];
end;

end.
